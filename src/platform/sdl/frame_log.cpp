/*
 * Writes a text record of frames, waits and songs, and measures the resident memory put on each
 * frame line. The log owns its open file from creation to destruction. Wait and song lines may sit
 * in the stdio buffer until the next frame line flushes them.
 */
#include "platform/sdl/frame_log.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// Version 2 takes GetProcessMemoryInfo from kernel32, so psapi.lib need not be linked.
#define PSAPI_VERSION 2
#include <windows.h>

#include <psapi.h>  // after windows.h, which it needs
#else
#include <unistd.h>
#endif

#include <cinttypes>
#include <cstdlib>

namespace platform {

std::unique_ptr<FrameLog> FrameLog::fromEnvironment() {
  const char* path = std::getenv("SANDKEEP_FRAME_LOG");
  // A variable set to nothing counts as unset.
  if (path == nullptr || *path == '\0') return nullptr;
  std::FILE* f = std::fopen(path, "w");
  if (f == nullptr) {
    std::fprintf(stderr, "The frame log %s cannot be written; the game runs without it.\n", path);
    return nullptr;
  }
  return std::make_unique<FrameLog>(f);
}

FrameLog::~FrameLog() {
  std::fclose(file_);
}

void FrameLog::frame(std::int64_t began, std::int64_t shown) {
  // The count goes up before printing, so the first frame is 1.
  std::fprintf(file_, "frame %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n", ++frames_, began,
               shown, residentKib());
  std::fflush(file_);
}

void FrameLog::wait(std::int64_t from, std::int64_t to) {
  std::fprintf(file_, "wait %" PRId64 " %" PRId64 "\n", from, to);
}

void FrameLog::song(std::int64_t at, const std::string& name) {
  std::fprintf(file_, "song %" PRId64 " %s\n", at, name.c_str());
}

std::int64_t residentKib() {
#ifdef _WIN32
  // Windows calls the resident set the working set.
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) == 0) return 0;
  return static_cast<std::int64_t>(counters.WorkingSetSize / 1024);
#else
  // The second number of statm is the resident size in pages.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  long long size = 0, resident = 0;
  const bool read = std::fscanf(f, "%lld %lld", &size, &resident) == 2;
  std::fclose(f);
  const long page = sysconf(_SC_PAGESIZE);
  // Dividing first turns the page size into KiB: 2500 pages of 4096 bytes give 2500 * 4 = 10000.
  return read && page > 0 ? resident * (page / 1024) : 0;
#endif
}

}  // namespace platform
