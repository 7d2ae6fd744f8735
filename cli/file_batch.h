#pragma once
// Many files per call: each file is worked on by one of a bounded number of threads, and what it
// prints comes out in the order the files were given, as soon as it and every file before it
// are done.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace brindle::cli {

// The CPUs this process may run on (its affinity mask), at least 1.
unsigned UsableCpus();

// What one file's work printed and its exit code.
struct FileReport {
  std::string Out;
  std::string Err;
  int Exit = 0;
};

// Runs work(i) for every i below count on up to `threads` threads (0: UsableCpus()), and hands
// each report to done(i, report) on the calling thread, in the order of i. Returns the worst
// (highest) exit code, 0 when count is 0.
int ForEachFile(size_t count, unsigned threads, const std::function<FileReport(size_t)>& work,
                const std::function<void(size_t, const FileReport&)>& done);

}  // namespace brindle::cli
