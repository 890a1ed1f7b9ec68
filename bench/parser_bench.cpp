// Benchmarks of the front end: scanning alone, scanning with parsing, and
// parsing alone (the scan of each round is left out of the timing), over a
// generated module source of 1 to 300 thousand members, to show that
// parsing stays linear in the input. The work per member is the same at
// every size; the time per member still rises between about 3 and 30
// thousand members, where the tokens and nodes (about 5 KB a member) no
// longer fit the processor caches, and levels off above.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "diagnostics/message_stream.h"
#include "frontend/file_model.h"
#include "frontend/parser.h"
#include "frontend/scanner.h"
#include "frontend/unit.h"
#include "platform/console.h"

namespace {

// A class with n members: declarations, inline definitions with bodies,
// a constructor with an initialiser list and data members, then the
// out-of-class definitions of the declared ones.
std::string MakeSource(int n) {
  std::string s = "#include <string>\n// generated\nrefines class Big : public Base, mixin Mix {\npublic:\n";
  s += "  Big(int a) : a_(a), b_{a} { init(); }\n";
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    switch (i % 4) {
      case 0: s += "  virtual int get" + k + "(const std::string& s, int n = 3) const;\n"; break;
      case 1: s += "  void set" + k + "(int v) { if (v) { value" + k + "_ = v; } else { reset(); } }\n"; break;
      case 2: s += "  std::map<int, std::vector<int>> items" + k + "_;\n"; break;
      default: s += "  static Big* make" + k + "(int* p, char c) { return new Big(*p + c); }\n"; break;
    }
  }
  s += "private:\n  int a_;\n};\n";
  for (int i = 0; i < n; i += 4) {
    std::string k = std::to_string(i);
    s += "int Big::get" + k + "(const std::string& s, int n) const { return n + s.size(); }\n";
  }
  return s;
}

void BM_Scan(benchmark::State& state) {
  std::string text = MakeSource(static_cast<int>(state.range(0)));
  vexa::MessageStream messages;
  vexa::Scanner scanner(&messages);
  for (auto _ : state) {
    vexa::Unit unit("Big.h");
    scanner.scanText(text.data(), static_cast<uint32_t>(text.size()), unit);
    benchmark::DoNotOptimize(unit.tokens.head);
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_ScanAndParse(benchmark::State& state) {
  std::string text = MakeSource(static_cast<int>(state.range(0)));
  vexa::MessageStream messages;
  vexa::Scanner scanner(&messages);
  vexa::Parser parser;
  FILE* sink = fopen("/dev/null", "w");
  vexa::Console::redirect(sink, nullptr);  // the warnings of definitions go nowhere
  for (auto _ : state) {
    vexa::Unit unit("Big.h");
    scanner.scanText(text.data(), static_cast<uint32_t>(text.size()), unit);
    std::unique_ptr<vexa::FileModel> model(parser.parse(unit));
    benchmark::DoNotOptimize(model.get());
  }
  vexa::Console::redirect(nullptr, nullptr);
  if (sink) fclose(sink);
  state.SetBytesProcessed(state.iterations() * text.size());
}

// Parsing and freeing the model only: the scan of each round and the freeing
// of its tokens are kept out of the timing.
void BM_Parse(benchmark::State& state) {
  std::string text = MakeSource(static_cast<int>(state.range(0)));
  vexa::MessageStream messages;
  vexa::Scanner scanner(&messages);
  vexa::Parser parser;
  FILE* sink = fopen("/dev/null", "w");
  vexa::Console::redirect(sink, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    auto unit = std::make_unique<vexa::Unit>("Big.h");
    scanner.scanText(text.data(), static_cast<uint32_t>(text.size()), *unit);
    state.ResumeTiming();
    std::unique_ptr<vexa::FileModel> model(parser.parse(*unit));
    benchmark::DoNotOptimize(model.get());
    model.reset();
    state.PauseTiming();
    unit.reset();
    state.ResumeTiming();
  }
  vexa::Console::redirect(nullptr, nullptr);
  if (sink) fclose(sink);
  state.SetBytesProcessed(state.iterations() * text.size());
}

// Sizes in steps of about 3 so that growth beyond linear shows between
// neighbours, not only at the ends.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 3000, 10000, 30000, 100000, 300000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Scan)->Apply(Sizes);
BENCHMARK(BM_ScanAndParse)->Apply(Sizes);
BENCHMARK(BM_Parse)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
