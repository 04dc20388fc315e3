// The capacity report (stream 6) and its console echo (stream 0).
//
// Values that were read are printed as read; computed values are converted from the
// internal English units into the user's system (SI: m, kN, m3, kN/m3, m2).
#pragma once

#include <vector>

#include "analysis.h"
#include "frame/streams.h"

namespace korva::report {

// Conversion of computed values (internal units) into the units the report prints.
struct Units {
  bool si = false;
  double length(double ft) const { return si ? ft / 3.2808 : ft; }
  double load(double tons) const { return si ? tons / 0.1124 : tons; }
  double volume(double yd3) const { return si ? yd3 / 1.3078 : yd3; }
  double load_per_volume(double t_yd3) const { return si ? t_yd3 / 0.08594586 : t_yd3; }
  double steel_area(double in2) const { return si ? in2 * 0.00064516 : in2; }
};

// Echo of the input: factors of safety, soil information with one block per layer, the
// estimation note, the shaft, the length variation and design-chart options, and the
// "COMPUTATION RESULTS" heading. `raw` holds the values as read, `st` the estimated profile.
void input_echo(Streams& out, const ProjectInput& raw, const CapacityState& st);

// The GEC-10 2018 method set (report only, after the soil information): the scour depth, the
// design control, and for every layer its method with the chain at the mid-depth of its part
// below the scour depth, estimated values marked.
void gec10_layers(Streams& out, const ProjectInput& raw, const CapacityState& st);

// The mid-depth (ft) of the part of layer `I` below the scour depth, on the profile rounded as
// the depth loop rounds it; negative when the whole layer lies above the scour depth.
double gec10_mid_depth(const CapacityState& st, const SoilProfile& rounded, std::size_t I);

// One layer block of the soil information (report only). `k` counts from 1.
void layer_block(Streams& out, const ProjectInput& raw, const ProfileLayer& est, int k);

// Pass header and shaft block (console and report), and the design length (report).
void pass_header(Streams& out, const ProjectInput& raw, const PassResult& pass);

// Legend and heading of the result table (console and report).
void table_heading(Streams& out, const ProjectInput& raw);

// One table row as the console shows it (also the layout of the report rows).
std::string row_line(const ProjectInput& raw, const TableRow& row);

// The report rows at the print interval PINC, interpolated in length between table rows. The
// base resistance is interpolated only between two bases in one layer; between rows whose bases
// lie in two layers a row takes the base of the row in its own layer (the layer holding its
// length, as for the tip of a table row).
std::vector<TableRow> print_rows(const CapacityState& st, const PassResult& pass);

// Additional t-z heading and note (first pass with a soil tip and t-z curves asked for).
void additional_tz_heading(Streams& out);

// "AXIAL LOAD VS SETTLEMENT CURVES" heading.
void settlement_heading(Streams& out);

// The most efficient shaft of the run (console and report).
void most_efficient(Streams& out, const ProjectInput& raw, const MostEfficient& best);

// Note when the design depth lies below the last table row: the console's request for more
// soil depth; the report and the message file add the target length and the length the
// results are for (`reached_ft`, the last row; none when `any_row` is false).
void length_note(Streams& out, const ProjectInput& raw, double target_ft, double reached_ft, bool any_row);
// "target length 80.0 ft not reached: the soil profile allows 73.0 ft; the results are for
// 73.0 ft." (lengths in ft or m as the project's units).
std::string target_note(const ProjectInput& raw, double target_ft, double reached_ft, bool any_row);

// Under the GEC-10 2018 set, a shaft whose tip does not reach below the scour depth: "shaft
// length 5.00 ft does not reach below the scour depth of 6.00 ft; it has no side or base
// resistance in the scoured profile (GEC-10 2018 set)." (the project's length unit).
std::string scour_note(const ProjectInput& raw, double length_ft);
// The same as a warning in the console, the report and the message file (the sentence cut
// after its ";").
void scour_tip_warning(Streams& out, const ProjectInput& raw, double length_ft);

// Rock with a compressive strength below 1000 lb/in2 at the end of the profile.
void rock_note(Streams& out);

// Design-chart results: head loads Q[i][j][k] (lb) for settlement i, stem diameter j
// (in) and shaft length k (in), lengths from the longest (first analysed) to the shortest.
struct DesignCharts {
  std::vector<double> settlements;           // as entered (in, or m for SI projects)
  std::vector<double> diameters_in;          // stem diameters, in
  std::vector<double> lengths_in;            // shaft lengths, in, in the order analysed
  std::vector<std::vector<std::vector<double>>> Q;  // [settlement][diameter][length], lb
};

// The design-chart section: per settlement the diameters in groups of at most seven.
// SI projects print m and kN (lengths and diameters in * 0.0254, loads lb * 0.004448).
void design_chart_section(Streams& out, const ProjectInput& raw, const DesignCharts& charts);

}  // namespace korva::report
