// Benchmarks of the scanner: a generated C++ file of 50 MB (and smaller
// ones, to show that the work grows linearly), the libstdc++ headers of
// this machine, and input full of unpaired quotes. Every run scans into a
// unit with token objects, interned texts and positions. The same bytes go
// through `wc -l` and `unifdef` as baselines; run with
//   build-rel/bench/scanner_bench --benchmark_counters_tabular=true
//
// Three states of the process before the timed scan:
// - BM_ScanGenerated and BM_ScanLibstdcxx scan once untimed and then repeat
//   the scan, so the token storage and the interned texts are there already.
// - BM_NewTexts* first scan other input of the same shape and drop its
//   tokens: the token storage is there, but the texts of the timed input are
//   new to the table. This is the scanner's own work over a new file.
// - BM_FirstScan* scan once in a process that has scanned nothing, so the
//   kernel must also hand out and clear every page of token storage. They
//   mean what they say only as the first scan of a process:
//   bench/scanner_vs_unifdef.py runs each case in a process of its own,
//   several times, and prints the medians with the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagnostics/message_stream.h"
#include "frontend/input_file.h"
#include "frontend/scanner.h"
#include "frontend/unit.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace {

using vexa::String;

// A generated translation unit shaped like hand-written code: classes
// with members and method bodies, comment lines, literals, numbers and
// preprocessor lines, indented by four blanks a level. Names come from a
// vocabulary of a few thousand words of 6 to 16 letters and repeat as they
// do in real code; comment lines are mostly distinct. Measured against the
// libstdc++ headers it has about as many bytes per token (names of 8 to 9
// bytes on average, blanks of 2 to 3).
std::string generatedCpp(size_t bytes, uint32_t seed = 12345) {
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const char* syllables[] = {"ba", "co", "de", "fi", "gu", "ha", "ki", "lo", "mu", "ne",
                             "po", "ra", "si", "tu", "va", "we", "xo", "ya", "ze", "qu"};
  std::vector<std::string> words;
  for (int i = 0; i < 4000; ++i) {
    std::string w;
    int parts = 3 + i % 3;
    for (int k = 0; k < parts; ++k) w += syllables[next(20)];
    if (i % 4 == 0) w += std::string("_") + syllables[next(20)] + syllables[next(20)];
    if (i % 7 == 0) w += "_";
    if (i % 5 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    words.push_back(w);
  }
  auto word = [&]() -> const std::string& { return words[next(static_cast<uint32_t>(words.size()))]; };
  const char* types[] = {"int", "double", "const char*", "bool", "unsigned long", "std::string&"};
  std::string out;
  out.reserve(bytes + 8192);
  while (out.size() < bytes) {
    std::string cls = word();
    out += "// " + word() + " " + word() + " " + word() + " of the " + word() + " feature.\n";
    out += "#ifndef " + cls + "_H\n#define " + cls + "_H 1\n#include \"" + word() + ".h\"\n\n";
    out += "/* " + word() + " " + word() + " " + word() + " " + word() + "\n * " + word() + " " +
           word() + " " + word() + ". */\n";
    out += "refines class " + cls + " : public " + word() + " {\npublic:\n";
    for (int m = 0; m < 4; ++m) {
      std::string a = word(), b = word(), c = word();
      out += "    // " + word() + " " + word() + " " + word() + " " + word() + "\n";
      out += std::string("    ") + types[next(6)] + " " + a + "(" + types[next(6)] + " " + b + ") {\n";
      out += "        if (" + b + " > " + std::to_string(next(100)) + " && " + c + "_ != nullptr) {\n";
      out += "            " + c + "_->" + word() + "(" + b + ", \"" + word() + " " + word() + "\\n\");\n";
      out += "            return super::" + a + "(" + b + ") + " + std::to_string(next(1000)) + ".5e-3;\n";
      out += "        }\n        " + word() + " += 0x" + std::to_string(next(4096)) + "UL;\n";
      out += "        return " + b + " * '" + static_cast<char>('a' + next(26)) + "';\n    }\n";
    }
    out += "private:\n    int " + word() + "_ = 0;  // " + word() + " " + word() + "\n";
    out += "    " + word() + "* " + word() + "_;\n};\n";
    out += "#define " + cls + "_CALL(a, b) a##b + #a \\\n    + 0\n#endif\n\n";
  }
  return out;
}

// All regular files under the libstdc++ headers folder, one after the other.
void appendTree(const String& folder, std::string& out) {
  for (const String& name : vexa::listFolder(folder.Text())) {
    String path = folder;
    path += "/";
    path += name;
    struct stat status;
    if (lstat(path.Text(), &status) != 0) continue;
    if (S_ISDIR(status.st_mode)) {
      appendTree(path, out);
    } else if (S_ISREG(status.st_mode)) {
      String text;
      if (vexa::readWholeFile(path.Text(), text)) out.append(text.Text(), text.Length());
    }
  }
}

struct Input {
  std::string text;
  std::string path;  // the same bytes in a file, for the baselines
};

Input& input(const char* which, size_t bytes = 0) {
  static std::string names[16];
  static Input inputs[16];
  std::string key = std::string(which) + std::to_string(bytes);
  for (int i = 0; i < 16; ++i) {
    if (names[i] == key) return inputs[i];
    if (!names[i].empty()) continue;
    names[i] = key;
    Input& in = inputs[i];
    if (key.rfind("libstdc++", 0) == 0) {
      appendTree(String("/usr/include/c++/12"), in.text);
    } else if (key.rfind("other", 0) == 0) {
      in.text = generatedCpp(bytes, 777);  // the same shape, other names and comments
    } else if (key.rfind("quotes", 0) == 0) {
      while (in.text.size() < bytes) in.text += "\"\\\"' x ";
    } else {
      in.text = generatedCpp(bytes);
    }
    in.path = "/tmp/vexa_scanner_bench_" + std::to_string(getpid()) + "_" + std::to_string(i) + ".cpp";
    vexa::writeWholeFile(in.path.c_str(), in.text.data(), static_cast<uint32_t>(in.text.size()));
    return in;
  }
  abort();
}

// What is left from before the timed scans: nothing (the first scan of a
// process); the tokens and the texts of one scan of the same input; or the
// tokens of a scan of other input of the same shape, so that the token
// storage is there but the texts of the input are new to the table.
enum class Before { kNothing, kSameInput, kOtherInput };

void scanInput(benchmark::State& state, const Input& in, Before before) {
  if (in.text.empty()) {
    state.SkipWithError("no input");
    return;
  }
  vexa::MessageStream messages(nullptr);
  messages.setMuted(true);
  vexa::Scanner scanner(&messages);
  if (before != Before::kNothing) {
    // A tenth more input than will be scanned, so that the timed scan finds
    // all the token storage it needs.
    const Input& first = before == Before::kSameInput ? in : input("other", in.text.size() * 11 / 10);
    vexa::Unit unit("bench.cpp");
    vexa::MemoryInput file(first.text.data(), first.text.size());
    scanner.scan(file, unit);
    unit.tokens.clear();
  }
  int64_t tokens = 0;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
  double userMs = 0;
  double sysMs = 0;
  for (auto _ : state) {
    vexa::Unit unit("bench.cpp");
    vexa::MemoryInput file(in.text.data(), in.text.size());
    struct rusage before;
    getrusage(RUSAGE_SELF, &before);
    scanner.scan(file, unit);
    struct rusage after;
    getrusage(RUSAGE_SELF, &after);
    userMs += ms(after.ru_utime) - ms(before.ru_utime);
    sysMs += ms(after.ru_stime) - ms(before.ru_stime);
    state.PauseTiming();
    tokens += unit.tokens.count();
    unit.tokens.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.text.size()));
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  state.counters["MB"] = static_cast<double>(in.text.size()) / 1e6;
  state.SetComplexityN(static_cast<int64_t>(in.text.size()));
  // The process's peak so far: the inputs, their copies and every token.
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // Time in the kernel is mostly the clearing of fresh pages for the token
  // storage; per scan, like the time of the scan.
  double scans = static_cast<double>(state.iterations());
  state.counters["user ms"] = userMs / scans;
  state.counters["sys ms"] = sysMs / scans;
}

// The bytes of `text` up to and including line `line` (1-based).
size_t bytesThroughLine(const std::string& text, long line) {
  size_t at = 0;
  for (long n = 0; n < line && at < text.size(); ++n) {
    size_t feed = text.find('\n', at);
    at = feed == std::string::npos ? text.size() : feed + 1;
  }
  return at;
}

// The line on which unifdef stopped, from its message
// "unifdef: <path>: <line>: <what>"; 0 when it gave none.
long unifdefStopLine(const std::string& messages, const std::string& path) {
  std::string lead = "unifdef: " + path + ": ";
  size_t at = messages.find(lead);
  if (at == std::string::npos) return 0;
  return strtol(messages.c_str() + at + lead.size(), nullptr, 10);
}

// Runs a baseline command over the input file; its output is dropped. An
// exit code up to `worstExit` counts as a run. unifdef gives 2 when it meets
// text it cannot follow and stops there: then only the bytes up to the line
// it names count as processed, so its figure is its speed over the bytes it
// read and not the whole input over a part of the work.
void runCommand(benchmark::State& state, const Input& in, const char* command, int worstExit = 1) {
  std::string errors = in.path + ".err";
  std::string line = std::string(command) + " " + in.path + " > /dev/null 2> " + errors;
  size_t processed = in.text.size();
  for (auto _ : state) {
    int status = system(line.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) > worstExit || WEXITSTATUS(status) == 127) {
      state.SkipWithError((std::string(command) + " failed or is missing").c_str());
      break;
    }
    if (WEXITSTATUS(status) == 2) {
      String messages;
      vexa::readWholeFile(errors.c_str(), messages);
      long stop = unifdefStopLine(std::string(messages.Text(), messages.Length()), in.path);
      if (stop > 0) processed = bytesThroughLine(in.text, stop);
    }
  }
  remove(errors.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(processed));
  state.counters["MB"] = static_cast<double>(processed) / 1e6;
}

constexpr size_t kMB = 1000 * 1000;

void BM_ScanGenerated(benchmark::State& state) {
  scanInput(state, input("generated", static_cast<size_t>(state.range(0)) * kMB), Before::kSameInput);
}
BENCHMARK(BM_ScanGenerated)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Complexity(benchmark::oN);

void BM_FirstScan(benchmark::State& state) {
  scanInput(state, input("generated", static_cast<size_t>(state.range(0)) * kMB), Before::kNothing);
}
BENCHMARK(BM_FirstScan)->Arg(1)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FirstScanLibstdcxx(benchmark::State& state) {
  scanInput(state, input("libstdc++"), Before::kNothing);
}
BENCHMARK(BM_FirstScanLibstdcxx)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One scan each, since a second would find the texts in the table.
void BM_NewTexts(benchmark::State& state) {
  scanInput(state, input("generated", static_cast<size_t>(state.range(0)) * kMB), Before::kOtherInput);
}
BENCHMARK(BM_NewTexts)->Arg(1)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_NewTextsLibstdcxx(benchmark::State& state) {
  scanInput(state, input("libstdc++"), Before::kOtherInput);
}
BENCHMARK(BM_NewTextsLibstdcxx)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanLibstdcxx(benchmark::State& state) { scanInput(state, input("libstdc++"), Before::kSameInput); }
BENCHMARK(BM_ScanLibstdcxx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanUnpairedQuotes(benchmark::State& state) {
  scanInput(state, input("quotes", static_cast<size_t>(state.range(0)) * kMB), Before::kSameInput);
}
BENCHMARK(BM_ScanUnpairedQuotes)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Complexity(benchmark::oN);

void BM_WcGenerated(benchmark::State& state) {
  runCommand(state, input("generated", static_cast<size_t>(state.range(0)) * kMB), "wc -l");
}
BENCHMARK(BM_WcGenerated)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnifdefGenerated(benchmark::State& state) {
  runCommand(state, input("generated", static_cast<size_t>(state.range(0)) * kMB),
             "unifdef -DVEXA_BENCH_UNUSED");
}
BENCHMARK(BM_UnifdefGenerated)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WcLibstdcxx(benchmark::State& state) { runCommand(state, input("libstdc++"), "wc -l"); }
BENCHMARK(BM_WcLibstdcxx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnifdefLibstdcxx(benchmark::State& state) {
  runCommand(state, input("libstdc++"), "unifdef -DVEXA_BENCH_UNUSED", 2);
}
BENCHMARK(BM_UnifdefLibstdcxx)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The input files of the baselines.
  for (int i = 0; i < 16; ++i) {
    std::string path = "/tmp/vexa_scanner_bench_" + std::to_string(getpid()) + "_" + std::to_string(i) + ".cpp";
    remove(path.c_str());
  }
  return 0;
}
