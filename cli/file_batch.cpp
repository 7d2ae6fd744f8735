/*
 * Runs one job per index, either on the calling thread or on a pool, and delivers the reports on
 * the calling thread in index order. Workers claim indexes from a shared atomic counter and leave
 * each report in its slot under one mutex, while the caller waits for the slots in turn. Guarded
 * turns an exception into a report with exit code 1, because one escaping a worker thread would
 * end the process.
 */
#include "cli/file_batch.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace brindle::cli {

unsigned UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  // hardware_concurrency() may return 0 when the number is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// A file that throws (out of memory, say) fails on its own; the others go on.
FileReport Guarded(const std::function<FileReport(size_t)>& work, size_t i) {
  try {
    return work(i);
  } catch (const std::exception& e) {
    return FileReport{"", std::string("brindle-cli: ") + e.what() + "\n", 1};
  } catch (...) {
    return FileReport{"", "brindle-cli: unexpected failure\n", 1};
  }
}

}  // namespace

int ForEachFile(size_t count, unsigned threads, const std::function<FileReport(size_t)>& work,
                const std::function<void(size_t, const FileReport&)>& done) {
  if (threads == 0) threads = UsableCpus();
  const size_t workers = std::min<size_t>(threads, count);
  int worst = 0;
  if (workers <= 1) {
    for (size_t i = 0; i < count; ++i) {
      const FileReport report = Guarded(work, i);
      worst = std::max(worst, report.Exit);
      done(i, report);
    }
    return worst;
  }

  std::vector<std::optional<FileReport>> reports(count);
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable ready;
  auto worker = [&] {
    // Each index is handed out once; with 3 files and 2 workers the counter ends at 5, as both
    // workers draw one number past the end.
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      FileReport report = Guarded(work, i);
      std::lock_guard lock(mutex);
      reports[i] = std::move(report);
      ready.notify_all();
    }
  };
  // Declared after the data the workers capture by reference, so the threads are joined before
  // that data is destroyed.
  std::vector<std::jthread> pool;
  pool.reserve(workers);
  for (size_t t = 0; t < workers; ++t) pool.emplace_back(worker);

  for (size_t i = 0; i < count; ++i) {
    FileReport report;
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return reports[i].has_value(); });
      report = std::move(*reports[i]);
      reports[i].reset();
    }
    worst = std::max(worst, report.Exit);
    done(i, report);
  }
  return worst;  // the pool joins as it goes
}

}  // namespace brindle::cli
