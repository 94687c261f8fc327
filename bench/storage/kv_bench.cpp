// Latency of one saved int: the game's store (WAL, synchronous=FULL, cache in front) next to a
// bare SQLite table with the default rollback journal and synchronous=FULL doing the same
// single-row upsert. Each iteration is one durable commit, timed alone, so the p50/p99 counters
// show what a player's tap costs, stalls included.
//
// Files go to $HEMLOFT_BENCH_DIR, else /var/tmp: a real disk, since fsync on tmpfs is free and
// would make both numbers meaningless.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/key_value_store.h"

namespace {

class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name) {
    const char* base = std::getenv("HEMLOFT_BENCH_DIR");
    path_ = std::filesystem::path(base && *base ? base : "/var/tmp") /
            ("hemloft-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Times `body` once per iteration and reports the median and the 99th percentile.
template <typename Body>
void TimeEachIteration(benchmark::State& state, Body&& body) {
  std::vector<double> micros;
  micros.reserve(size_t(state.max_iterations));
  std::int32_t i = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    body(i++);
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(elapsed.count());
    micros.push_back(elapsed.count() * 1e6);
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[size_t(q * double(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

void BM_KeyValueStoreSetInt(benchmark::State& state) {
  BenchFolder folder("kv");
  engine::KeyValueStore store(folder.path());
  // A realistic amount of saved state around the key being written.
  for (int k = 0; k < 60; ++k) store.SetInt("key" + std::to_string(k), k);
  TimeEachIteration(state, [&](std::int32_t i) { store.SetInt("balance", i); });
}

void RawUpsert(benchmark::State& state, const char* journalMode, const char* synchronous) {
  BenchFolder folder("raw");
  sqlite3* db = nullptr;
  sqlite3_open((folder.path() / "raw.sqlite3").c_str(), &db);
  std::string setup = std::string("PRAGMA journal_mode=") + journalMode +
                      "; PRAGMA synchronous=" + synchronous +
                      "; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);";
  sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
  for (int k = 0; k < 60; ++k) {
    std::string sql =
        "INSERT INTO prefs VALUES('key" + std::to_string(k) + "', " + std::to_string(k) + ")";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  TimeEachIteration(state, [&](std::int32_t i) {
    sqlite3_bind_text(upsert, 1, "balance", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, i);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(upsert);
  });
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}

void BM_RawSqliteRollbackJournalFull(benchmark::State& state) {
  RawUpsert(state, "DELETE", "FULL");
}

// For reference only: what the store would cost with synchronous=NORMAL (safe against a killed
// process, not against a power cut).
void BM_RawSqliteWalNormal(benchmark::State& state) {
  RawUpsert(state, "WAL", "NORMAL");
}

BENCHMARK(BM_KeyValueStoreSetInt)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteRollbackJournalFull)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteWalNormal)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
