// Benchmarks of the front end: scanning alone and scanning with parsing,
// over a generated module source of 1, 10 and 100 thousand members, to
// show that parsing stays linear in the input.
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

BENCHMARK(BM_Scan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAndParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
