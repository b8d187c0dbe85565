// Merges the benchmark programs' JSON output into one table of figures (stdout) and one JSON
// file: benchtable OUT.json IN.json...
//
// A benchmark reports a figure through its label "what|unit" and these counters:
//   fig_ours    our figure;
//   fig_ref     the reference measured in the same run (optional): the target then holds for
//               the ratio ours / reference, unless
//   fig_target_ours  is 1: the reference is only shown beside ours, the target holds for ours;
//   fig_target  the target (optional: without one the figure is listed for information);
//   fig_min     1 when the target is a minimum (a speed-up), else it is a maximum.
// A benchmark that could not measure (SkipWithError: no display, a failed run) is listed below
// the table with its reason, so a missing figure never goes unseen.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Figure {
  std::string what, unit, program;
  double ours = 0;
  std::optional<double> reference, ratio;
  std::optional<double> target;
  bool minimum = false;
  bool targetOfRatio = false;
  bool met() const {
    const double value = targetOfRatio ? *ratio : ours;
    return minimum ? value >= *target : value <= *target;
  }
};

struct NotMeasured {
  std::string name, program, reason;
};

bool skipped(const nlohmann::json& run) { return run.value("error_occurred", false); }

std::optional<Figure> figureOf(const nlohmann::json& run, const std::string& program) {
  if (!run.contains("fig_ours") || skipped(run)) return std::nullopt;
  Figure f;
  const std::string label = run.value("label", run.value("name", std::string("?")));
  const auto bar = label.find('|');
  f.what = label.substr(0, bar);
  f.unit = bar == std::string::npos ? "" : label.substr(bar + 1);
  f.program = program;
  f.ours = run["fig_ours"].get<double>();
  if (run.contains("fig_target")) f.target = run["fig_target"].get<double>();
  f.minimum = run.value("fig_min", 0.0) != 0.0;
  if (run.contains("fig_ref") && run["fig_ref"].get<double>() > 0) {
    f.reference = run["fig_ref"].get<double>();
    f.ratio = f.ours / *f.reference;
    f.targetOfRatio = run.value("fig_target_ours", 0.0) == 0.0;
  }
  return f;
}

std::string number(std::optional<double> v) {
  if (!v) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, *v >= 100 ? "%.0f" : *v >= 10 ? "%.1f" : "%.3f", *v);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: benchtable OUT.json IN.json...\n");
    return 2;
  }
  std::vector<Figure> figures;
  std::vector<NotMeasured> notMeasured;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i]);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("benchmarks")) {
      std::fprintf(stderr, "benchtable: %s is not Google Benchmark JSON output; skipped\n", argv[i]);
      continue;
    }
    std::string program = argv[i];
    program = program.substr(program.find_last_of('/') + 1);
    program = program.substr(0, program.rfind('.'));
    for (const auto& run : doc["benchmarks"]) {
      if (run.value("run_type", "iteration") != "iteration") continue;
      if (skipped(run))
        notMeasured.push_back({run.value("name", std::string("?")), program, run.value("error_message", std::string())});
      else if (auto f = figureOf(run, program))
        figures.push_back(*f);
    }
  }

  std::printf("\n%-68s %-6s %10s %10s %8s %12s  %s\n", "figure", "unit", "ours", "reference", "ratio", "target", "");
  nlohmann::json out = nlohmann::json::array();
  int missed = 0, targeted = 0;
  for (const Figure& f : figures) {
    const std::string target =
        f.target ? std::string(f.minimum ? ">= " : "<= ") + number(f.target) + (f.targetOfRatio ? " x" : "") : "-";
    const char* verdict = !f.target ? "info" : f.met() ? "met" : "MISSED";
    std::printf("%-68s %-6s %10s %10s %8s %12s  %s\n", f.what.c_str(), f.unit.c_str(), number(f.ours).c_str(),
                number(f.reference).c_str(), number(f.ratio).c_str(), target.c_str(), verdict);
    nlohmann::json j{{"what", f.what}, {"unit", f.unit}, {"program", f.program}, {"ours", f.ours}};
    if (f.target) {
      ++targeted;
      missed += !f.met();
      j["target"] = *f.target, j["target_is"] = f.minimum ? "minimum" : "maximum";
      j["target_of"] = f.targetOfRatio ? "ratio" : "ours", j["met"] = f.met();
    }
    if (f.reference) j["reference"] = *f.reference, j["ratio"] = *f.ratio;
    out.push_back(j);
  }
  for (const NotMeasured& n : notMeasured) {
    std::printf("not measured: %s (%s): %s\n", n.name.c_str(), n.program.c_str(), n.reason.c_str());
    out.push_back({{"what", n.name}, {"program", n.program}, {"not_measured", n.reason}});
  }
  std::printf("%zu figures (%d against a target, %zu for information), %d missed, %zu not measured\n", figures.size(), targeted,
              figures.size() - std::size_t(targeted), missed, notMeasured.size());
  std::ofstream(argv[1]) << out.dump(2) << '\n';
  return 0;
}
