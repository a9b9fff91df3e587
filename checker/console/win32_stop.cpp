/*
 * Passes the first console event on to the function of the living StopSignals. Windows calls the
 * handler on its own thread, so the function and the flag are shared under one mutex.
 */
#include "stop.hpp"

#include <csignal>
#include <mutex>
#include <windows.h>

namespace lessoncheck {

namespace {

std::mutex stop_mutex;
std::function<void(int)> stop_function; // empty: nothing to call
bool stopped = false;

BOOL WINAPI on_console_event(DWORD event)
{
    // Windows runs this on a thread of its own.
    const int signal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
    std::function<void(int)> call;
    {
        const std::lock_guard<std::mutex> lock(stop_mutex);
        if (stopped || !stop_function) {
            // TRUE tells Windows the event is dealt with, so its default handler does not end the
            // process.
            return TRUE;
        }
        stopped = true;
        call = stop_function;
    }
    // Called on a copy, outside the lock, so a slow function does not hold up later events.
    call(signal);
    return TRUE;
}

} // namespace

struct StopSignals::Platform {};

StopSignals::StopSignals(std::function<void(int)> on_stop) : platform_(std::make_unique<Platform>())
{
    {
        const std::lock_guard<std::mutex> lock(stop_mutex);
        stop_function = std::move(on_stop);
    }
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

StopSignals::~StopSignals()
{
    SetConsoleCtrlHandler(on_console_event, FALSE);
    const std::lock_guard<std::mutex> lock(stop_mutex);
    stop_function = nullptr;
}

std::string stop_signal_name(int signal)
{
    return signal == SIGINT ? "Ctrl-C" : "a request to end";
}

} // namespace lessoncheck
