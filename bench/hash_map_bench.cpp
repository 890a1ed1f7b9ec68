// Benchmarks of the core lookup structures: HashMap insert and lookup, and
// interning into the StrHashTable, at 1, 10 and 100 thousand keys.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/hash_map.h"
#include "core/str_hash_table.h"

namespace {

// Keys are built before the timed loop, and each iteration then covers the whole key set, so items
// processed are iterations times keys. Insertion starts from an empty map every iteration, while
// lookup and iteration reuse one filled beforehand. Interned texts stay from one call to the next,
// so BM_Intern needs new keys per call.
std::vector<std::string> MakeKeys(int n, const char* prefix) {
  std::vector<std::string> keys;
  keys.reserve(n);
  // Distinct multiples keep the keys free of duplicates: prefix "ins" with i = 2 gives
  // "insClass15838".
  for (int i = 0; i < n; ++i) keys.push_back(std::string(prefix) + "Class" + std::to_string(i * 7919));
  return keys;
}

void BM_HashMapInsert(benchmark::State& state) {
  std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)), "ins");
  for (auto _ : state) {
    // Declared inside the loop, so its construction and destruction are timed too.
    vexa::HashMap<int> map;
    for (const std::string& k : keys) map.Slot(k.c_str()) = 1;
    benchmark::DoNotOptimize(map.Count());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_HashMapLookup(benchmark::State& state) {
  std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)), "look");
  vexa::HashMap<int> map;
  for (const std::string& k : keys) map.Slot(k.c_str()) = 1;
  for (auto _ : state) {
    int found = 0;
    // Dereferenced unchecked, which relies on every key having been inserted above.
    for (const std::string& k : keys) found += *map.Find(k.c_str());
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_HashMapIterate(benchmark::State& state) {
  std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)), "iter");
  vexa::HashMap<int> map;
  for (const std::string& k : keys) map.Slot(k.c_str()) = 1;
  for (auto _ : state) {
    int sum = 0;
    for (auto& e : map) sum += e.value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

// Interning: the first pass creates the items, later passes find them.
void BM_Intern(benchmark::State& state) {
  // The library may call this function repeatedly while choosing an iteration count; prefixes i0,
  // i1 and so on keep each call's first pass creating items.
  static int round = 0;
  std::string prefix = "i";
  prefix += std::to_string(round++);
  std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)), prefix.c_str());
  for (auto _ : state) {
    for (const std::string& k : keys) benchmark::DoNotOptimize(vexa::DString(k.c_str(), static_cast<uint32_t>(k.size())).Key());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

}  // namespace

// Arg becomes range(0); the int product in MakeKeys fits up to i = 271181.
BENCHMARK(BM_HashMapInsert)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_HashMapLookup)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_HashMapIterate)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Intern)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_MAIN();
