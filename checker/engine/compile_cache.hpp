// The programs that lessoncheck compiled, kept in the user's cache folder
// so that a regrade does not compile again what has not changed. An entry
// is found by a hash of its key and its source, and used only when both
// are, byte for byte, the ones it holds: one learner's program never stands
// for another's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lessoncheck {

// What one compile gave.
struct Compiled {
    bool compiled = false; // the compiler made the program; else the source did not compile
    std::string messages;  // the compiler's words, as it wrote them
    std::string copy;      // the source's path that they name (the copy it compiled)
    std::string folder;    // the scratch folder it compiled in
    std::string program;   // the program's bytes, where it compiled
};

// The bound on the cache's size unless told (LESSONCHECK_CACHE_BYTES, for
// the tests): the oldest entries go first once it is reached.
constexpr std::size_t kCacheBytes = std::size_t(256) << 20;

// The folder of compiled programs: lessoncheck/compiled/ in the user's
// cache folder (XDG_CACHE_HOME, else ~/.cache; on Windows %LOCALAPPDATA%);
// "" when none is named.
std::string default_cache_folder();

// An entry's whole text, and the entry read back from it: nothing when the
// text is not a whole entry of `key` and `source` (cut short, changed, or
// another's).
std::string entry_text(const std::string& key, const std::string& source, const Compiled& compiled);
std::optional<Compiled> read_entry(const std::string& text, const std::string& key,
                                   const std::string& source);

// The file name of the entry for `key` and `source`.
std::string entry_name(const std::string& key, const std::string& source);

// The entries in one folder, which several lessoncheck runs may share at
// once: each is written under a name of its own, then renamed into place,
// so that a reader sees a whole entry or none.
class CompileCache {
  public:
    // `folder` "" (--no-cache): nothing is kept or found.
    explicit CompileCache(std::string folder, std::size_t bound = kCacheBytes);

    // False when nothing is found or kept: no folder, one that cannot be
    // made (a read-only home), or one that others may change. (A folder that
    // is there but cannot be written is still read.)
    bool usable() const;
    // Why a folder that is there is not used: others may change it; "" else.
    const std::string& why_not() const;

    std::optional<Compiled> find(const std::string& key, const std::string& source) const;

    // Keeps the entry, then drops the oldest entries past the bound; a
    // failure (a full disk) keeps nothing and is not told.
    void keep(const std::string& key, const std::string& source, const Compiled& compiled) const;

  private:
    std::string folder_;
    std::size_t bound_;
    std::string why_not_;
};

// The bound the environment gives (LESSONCHECK_CACHE_BYTES), else kCacheBytes.
std::size_t cache_bound();

} // namespace lessoncheck
