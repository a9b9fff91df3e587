// The cache of compiled programs, without a compiler: entries written and
// read back, whole or not, and the folder's bound.
#include "compile_cache.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lessoncheck::Compiled;

// Every text field is filled with a different value, so a field that was dropped or swapped on the
// way through an entry would show when it is read back.
Compiled made(const std::string& program)
{
    Compiled compiled;
    compiled.compiled = true;
    compiled.messages = "/tmp/lessoncheck-1/ana.cpp:3:5: warning: unused variable\n";
    compiled.copy = "/tmp/lessoncheck-1/ana.cpp";
    compiled.folder = "/tmp/lessoncheck-1";
    compiled.program = program;
    return compiled;
}

const std::string kKey = "compiler /usr/bin/g++\nword 5:-Wall\n";
const std::string kSource = "int main() { return 0; }\n";

TEST(CompileCache, ReadsBackAWholeEntryOfItsKeyAndSourceOnly)
{
    // The length is given because the bytes hold a NUL, at which a plain literal would end: 1 + 3
    // + 1 + 1 + 14 = 20. The literal is split after \x7f because the E of ELF would otherwise be
    // read as another hex digit. The line starting with "checksum" is part of the program and must
    // come back as such.
    const std::string program("\x7f"
                              "ELF\0\nchecksum 0123\n",
                              20);
    const std::string text = lessoncheck::entry_text(kKey, kSource, made(program));
    const auto back = lessoncheck::read_entry(text, kKey, kSource);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->compiled);
    EXPECT_EQ(back->program, program);
    EXPECT_EQ(back->messages, made(program).messages);
    EXPECT_EQ(back->copy, made(program).copy);
    EXPECT_EQ(back->folder, made(program).folder);

    // A compile that failed makes an entry too: compiled stays false and the messages are what
    // must survive, while the program, copy and folder are left empty.
    Compiled failed;
    failed.messages = "ana.cpp:1:1: error: expected\n";
    const auto failed_back =
        lessoncheck::read_entry(lessoncheck::entry_text(kKey, kSource, failed), kKey, kSource);
    ASSERT_TRUE(failed_back);
    EXPECT_FALSE(failed_back->compiled);
    EXPECT_EQ(failed_back->messages, failed.messages);

    // The entry itself is whole here, so only the mismatch with the key or the source asked for
    // can refuse it.
    EXPECT_FALSE(lessoncheck::read_entry(text, kKey, kSource + " "));
    EXPECT_FALSE(lessoncheck::read_entry(text, kKey + "x", kSource));
    EXPECT_FALSE(lessoncheck::read_entry(text, kKey, ""));
    // Cut short anywhere, or one byte changed anywhere, it is no entry.
    for (std::size_t size = 0; size < text.size(); ++size) {
        EXPECT_FALSE(lessoncheck::read_entry(text.substr(0, size), kKey, kSource)) << size;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::string changed = text;
        // Flipping one bit makes the byte certain to differ. For a letter it changes only the case
        // ('a', 0x61, becomes 'A', 0x41), so a reader that ignored case anywhere would fail here.
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        EXPECT_FALSE(lessoncheck::read_entry(changed, kKey, kSource)) << at;
    }
}

TEST(CompileCache, NamesAnEntryByItsKeyAndSource)
{
    // The name must come out the same on each call, as a later look-up has nothing but the key and
    // source to find the file by.
    const std::string name = lessoncheck::entry_name(kKey, kSource);
    EXPECT_EQ(name, lessoncheck::entry_name(kKey, kSource));
    EXPECT_NE(name, lessoncheck::entry_name(kKey, kSource + " "));
    EXPECT_NE(name, lessoncheck::entry_name(kKey + " ", kSource));
    // The two halves are told apart: not only their bytes run together.
    EXPECT_NE(lessoncheck::entry_name("ab", "c"), lessoncheck::entry_name("a", "bc"));
}

class Folder : public testing_support::ScratchFolder {
  public:
    Folder() : ScratchFolder("compile_cache_test-") {}

    // Lists the folder itself, not its subfolders, in no particular order, so callers should
    // compare only the count or sort first. Any stray file left beside the entries is listed as
    // well.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

TEST(CompileCache, FindsWhatItKeptAndNothingElse)
{
    const Folder folder;
    // Nothing in the test makes the "compiled" subfolder: the cache has to create it to be usable.
    const lessoncheck::CompileCache cache(folder.folder() + "/compiled");
    ASSERT_TRUE(cache.usable());
    EXPECT_FALSE(cache.find(kKey, kSource));
    cache.keep(kKey, kSource, made("program"));
    const auto found = cache.find(kKey, kSource);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, "program");
    EXPECT_FALSE(cache.find(kKey, kSource + "\n"));
    // An entry cut short is not found, and a new compile's replaces it.
    const fs::path entry =
        fs::path(folder.folder()) / "compiled" / lessoncheck::entry_name(kKey, kSource);
    // One byte less is enough: the file still exists under the right name, so find must judge its
    // content and not only its presence.
    fs::resize_file(entry, fs::file_size(entry) - 1);
    EXPECT_FALSE(cache.find(kKey, kSource));
    // The damaged file has the same name as the new entry, so keep must write over it rather than
    // take the name as already kept.
    cache.keep(kKey, kSource, made("again"));
    ASSERT_TRUE(cache.find(kKey, kSource));
    EXPECT_EQ(cache.find(kKey, kSource)->program, "again");
}

TEST(CompileCache, DropsTheOldestEntriesPastItsBound)
{
    const Folder folder;
    const std::string program(1000, 'p');
    // Each source below is one character long, like "0", so all entries have this same size and
    // the bound of three times it holds exactly three.
    const std::size_t entry_size = lessoncheck::entry_text(kKey, "0", made(program)).size();
    const lessoncheck::CompileCache cache(folder.folder(), entry_size * 3);
    for (const char* source : {"0", "1", "2", "3", "4"}) {
        cache.keep(kKey, source, made(program));
        // Used one after another, the last a minute ago, each a little later than the last.
        const fs::path kept = fs::path(folder.folder()) / lessoncheck::entry_name(kKey, source);
        // Entries written in quick succession could share a time, which would leave the oldest
        // undecided. Source "0" is set back 100 seconds and "4" 60, so keeping "3" drops "0" and
        // keeping "4" drops "1". The call throws if the entry just kept is missing.
        fs::last_write_time(kept, fs::last_write_time(kept) -
                                      std::chrono::seconds(100 - std::atoi(source) * 10));
    }
    EXPECT_EQ(folder.entries().size(), 3u);
    EXPECT_FALSE(cache.find(kKey, "0"));
    EXPECT_FALSE(cache.find(kKey, "1"));
    for (const char* source : {"2", "3", "4"}) {
        EXPECT_TRUE(cache.find(kKey, source)) << source;
    }
    // An entry larger than the whole bound is not kept at all.
    const lessoncheck::CompileCache small(folder.folder(), entry_size - 1);
    // The source "5" is one character too, so its entry would be one byte over this bound.
    small.keep(kKey, "5", made(program));
    EXPECT_FALSE(small.find(kKey, "5"));
}

#if !defined(_WIN32)
TEST(CompileCache, IsNotUsedWhereOthersCanChangeIt)
{
    const Folder folder;
    // Write permission for group and others is what makes the cache refuse the folder, although
    // its owner could use it.
    fs::permissions(folder.folder(), fs::perms::all);
    const lessoncheck::CompileCache cache(folder.folder());
    EXPECT_FALSE(cache.usable());
    EXPECT_EQ(cache.why_not(), folder.folder() + " can be changed by other users");
    // Keeping in an unusable cache must do nothing, so callers need not ask usable() first.
    cache.keep(kKey, kSource, made("program"));
    EXPECT_TRUE(folder.entries().empty());
}
#endif

TEST(CompileCache, IsNotUsedWhereItCannotBeMade)
{
    const Folder folder;
    std::ofstream(folder.folder() + "/file") << "not a folder";
    // The path leads through a regular file, so no folder can be made there whatever the user's
    // permissions are.
    const lessoncheck::CompileCache cache(folder.folder() + "/file/compiled");
    EXPECT_FALSE(cache.usable());
    EXPECT_EQ(cache.why_not(), ""); // nothing to tell: every source is compiled
    // An empty name is what default_cache_folder() gives when it finds no home, so it has to mean
    // no cache and not the current folder.
    const lessoncheck::CompileCache none("");
    EXPECT_FALSE(none.usable());
}

#if !defined(_WIN32)
TEST(CompileCache, IsInTheUsersCacheFolder)
{
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // The value is copied because setenv may invalidate the text getenv pointed to; afterwards xdg
    // is only compared with null.
    const std::string xdg_was = xdg != nullptr ? xdg : "";
    setenv("HOME", "/home/ana", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/ana", 1);
    EXPECT_EQ(lessoncheck::default_cache_folder(), "/var/cache/ana/lessoncheck/compiled");
    setenv("XDG_CACHE_HOME", "relative", 1); // not absolute: to be ignored
    EXPECT_EQ(lessoncheck::default_cache_folder(), "/home/ana/.cache/lessoncheck/compiled");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(lessoncheck::default_cache_folder(), "/home/ana/.cache/lessoncheck/compiled");
    // XDG_CACHE_HOME is already unset here, so neither variable can give a folder and the result
    // is empty.
    unsetenv("HOME");
    EXPECT_EQ(lessoncheck::default_cache_folder(), "");
    setenv("HOME", home.c_str(), 1);
    if (xdg != nullptr) {
        setenv("XDG_CACHE_HOME", xdg_was.c_str(), 1);
    }
}
#endif

} // namespace
