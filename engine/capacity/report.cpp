/*
 * Writes the capacity report: each layer's soil block, the input echo, the GEC-10 2018 layer
 * summary, the pass header, the result table, printed rows, notes and design charts. `input_echo`
 * calls `layer_block` once per layer and, under the GEC-10 2018 set, then `gec10_layers`. Each
 * layer block pairs the raw input with the estimated profile: values the user gave come from
 * `raw`, estimated ones from the profile, and marks show what was filled in. Values held
 * internally in ft, tons and lb/ft2 go through `Units` for SI output. Raw input values are printed
 * as given.
 */
#include "report.h"

#include "frame/message_texts.h"
#include "gec10_layer_mean.h"
#include "resistance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace korva::report {

namespace {

// Both mark texts are five characters wide, so marked and unmarked values end in the same column.
const char* const kMarked = "  (*)";
const char* const kUnmarked = "     ";
// A 1999 value of the soil information that the GEC-10 2018 set does not use.
const char* const kNotUsed = "(NOT USED)";

std::string mark(bool estimated) { return estimated ? kMarked : kUnmarked; }

// Replaces the English unit texts of a label by the SI ones.
std::string si_label(std::string label) {
  // Replaces only the first occurrence of `from`, which is enough because each label carries at
  // most one unit text.
  auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t p = label.find(from);
    if (p != std::string::npos) label.replace(p, from.size(), to);
  };
  replace("LB/SQ FT", "KN/SQ M");
  replace("LB/CU FT", "KN/CU M");
  replace("LB/SQ IN.", "KN/SQ M");
  replace("LB/SQ IN", "KN/SQ M");
  replace("DEPTH, FT", "DEPTH, M");
  replace("SOCKET, FT", "SOCKET, M");
  replace("SLUMP OF CONCRETE, IN", "SLUMP OF CONCRETE, M");
  return label;
}

// One line of a layer block: a label, or a label with a value and an optional mark.
struct BlockLine {
  std::string label;
  bool has_value = false;
  TopBottom value{};
  // With no mark array the line gets no mark column at all, not even blanks. This is used for Ko
  // and for values the estimation never fills.
  const std::array<bool, 2>* marks = nullptr;  // printed mark (A5) when set
};

// `end` selects the top (0) or bottom (1) value of each line. The top and bottom halves of a block
// share the same label list.
void write_block_lines(Streams& out, const std::vector<BlockLine>& lines, int end, int width,
                       bool si) {
  for (const BlockLine& l : lines) {
    std::string label = si ? si_label(l.label) : l.label;
    if (!l.has_value) {
      out.put(kReport, "       " + label);
      continue;
    }
    // Pads a shorter label with blanks or cuts a longer one, so "=" always falls `width`
    // characters after the indent.
    label.resize(static_cast<std::size_t>(width), ' ');
    std::string text = "       " + label + "=" + fmt::E(10, 3, l.value[end]);
    if (l.marks) text += mark((*l.marks)[end]);
    out.put(kReport, text);
  }
}

std::string length_unit(bool si) { return si ? "M" : "FT."; }

}  // namespace

// `k` is the 1-based layer number, so `raw.layers` must hold at least `k` entries. `est` carries
// the estimated values and marks of the same layer.
void layer_block(Streams& out, const ProjectInput& raw, const ProfileLayer& est, int k) {
  const LayerInput& r = raw.layers[static_cast<std::size_t>(k - 1)];
  const LayerInput& e = est.v;
  const EstimationMarks& m = est.marks;
  const bool si = raw.si();
  // The top of layer k is the bottom of layer k-1 as given, or 0 for the first layer. These depths
  // are not rounded.
  const TopBottom depth{k == 1 ? 0.0 : raw.layers[static_cast<std::size_t>(k - 2)].DEPTH, r.DEPTH};
  auto value = [](const std::string& label, const TopBottom& v, const std::array<bool, 2>* marks = nullptr) {
    return BlockLine{label, true, v, marks};
  };
  auto text = [](const std::string& label) { return BlockLine{label, false, {}, nullptr}; };
  // Under the GEC-10 2018 set, the 1999 side values of a sand or a clay that its side method
  // does not use (the friction angle is used only where the layer gives it at both ends).
  const bool gec10_side = raw.gec10() && gec10::computes_side(est.KSOIL);
  // Adds "(NOT USED)" unless the 2018 method uses the value. The friction angle counts as used
  // only when both raw ends are positive: a layer giving PHI 0 at its top gets the flag.
  auto unused = [&](const std::string& label, bool used_by_2018 = false) {
    return gec10_side && !used_by_2018 ? label + " " + kNotUsed : label;
  };
  const BlockLine blows = value("BLOWS PER FOOT FROM STANDARD PENETRATION TEST", r.BLOWS);
  const BlockLine weight = value("SOIL UNIT WEIGHT, LB/CU FT", r.GAMMA);
  const BlockLine transfer = value("MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT", r.TRANLM);
  const BlockLine depth_line = value("DEPTH, FT", depth);

  // Defaults are a 50-character label column and two blank lines after each half. Sand uses one
  // blank line, and strong and weak rock widen the column to 51.
  std::vector<BlockLine> lines;
  int width = 50;
  int empty_after = 2;
  const char* header = nullptr;
  // Selects a header layout with 4X and a three-digit layer number instead of 5X and two digits.
  // Gravelly sand and gravel use it too.
  bool rock_header = false;
  switch (est.KSOIL) {
    case kSand:
      header = "----SAND";
      // ISIDE 1 is Ko, 2 is beta, and any other value is the Kulhawy-Chen exponent. Only the last
      // two show an estimation mark.
      if (r.ISIDE == 1) {
        lines.push_back(text(unused("SIDE FRICTION PROCEDURE: Ko METHOD")));
        lines.push_back(value(unused("LATERAL EARTH-PRESSURE COEFFICIENT - Ko"), e.COEF));
      } else if (r.ISIDE == 2) {
        lines.push_back(text(unused("SIDE FRICTION PROCEDURE, BETA METHOD")));
        lines.push_back(value(unused("SKIN FRICTION COEFFICIENT- BETA"), e.COEF, &m.COEF));
      } else {
        lines.push_back(text(unused("SIDE FRICTION PROCEDURE, KULHAWY AND CHEN METHOD")));
        lines.push_back(value(unused("PRECONSOLIDATION STRESS EXPONENT - M"), e.COEF, &m.COEF));
      }
      // The friction angle is printed from the estimated values, because the estimation pass may
      // have derived it from blow counts.
      lines.push_back(value(unused("INTERNAL FRICTION ANGLE, DEG.", r.PHI[0] > 0 && r.PHI[1] > 0), e.PHI, &m.PHI));
      lines.insert(lines.end(), {blows, weight, transfer, depth_line});
      empty_after = 1;
      break;
    case kClay:
    case kClayShale:
      header = est.KSOIL == kClay ? "----CLAY" : "----CLAY SHALE";
      // Nc never takes the "(NOT USED)" flag: the base of a clay stays on the 1999 method under
      // the 2018 set.
      lines = {value(unused("STRENGTH REDUCTION FACTOR-ALPHA"), e.COEF, &m.COEF),
               value("END BEARING COEFFICIENT-Nc", e.NC, &m.NC),
               value("UNDRAINED SHEAR STRENGTH, LB/SQ FT", r.CU),
               blows, weight, transfer, depth_line};
      break;
    case kStrongRockSideOrBase:
    case kStrongRock:
      header = "----STRONG ROCK";
      rock_header = true;
      width = 51;
      // Under SI these labels are switched directly, because `si_label` has no rule for
      // "DISCONTINUITIES,FT" or "SOCKET,FT" without a blank.
      lines = {value(si ? "DIAMETER OF SOCKET,M" : "DIAMETER OF SOCKET, FT", r.BDS),
               value(si ? "SPACING OF DISCONTINUITIES,M" : "SPACING OF DISCONTINUITIES,FT", r.CS),
               value(si ? "THICKNESS OF INDIVIDUAL DISCONTINUITIES,M"
                        : "THICKNESS OF INDIVIDUAL DISCONTINUITIES,FT",
                     r.DISCT),
               value("UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT", r.QUR),
               value("UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,LB/SQ FT", r.QUCON),
               value("ELASTIC MODULUS FOR THE INTACT ROCK, LB/SQ IN.", r.EL),
               value("ROCK QUALITY DESIGNATION (RQD) %", r.RQD),
               depth_line};
      break;
    case kDecomposedRock:
      header = "----DECOMPOSED ROCK";
      rock_header = true;
      lines = {value("ELASTIC MODULUS OF GRAVEL, LB/SQ IN", r.EL),
               value("POISSION RATIO OF GRAVEL", r.NU),
               blows, weight, transfer, depth_line};
      break;
    case kWeakRock:
      header = "----WEAK ROCK";
      rock_header = true;
      width = 51;
      lines = {value("DIAMETER OF SOCKET, FT", r.BDS),
               value("SLUMP OF CONCRETE, IN", r.SLUMP),
               value("ANGLE OF INTERFACE FRICTION, DEG.", r.WRDELTA),
               value("UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT", r.QUR),
               value("ELASTIC MODULUS FOR THE INTACT ROCK, LB/SQ IN.", r.EL),
               value("ROCK QUALITY DESIGNATION (RQD) %", r.RQD),
               depth_line};
      break;
    case kGravellySand:
    case kGravel:
      header = est.KSOIL == kGravellySand ? "----GRAVELLEY SAND" : "----GRAVEL";
      rock_header = true;
      lines = {text("SIDE FRICTION PROCEDURE, BETA METHOD"),
               value("SKIN FRICTION COEFFICIENT- BETA", e.COEF, &m.COEF),
               blows, weight, transfer, depth_line};
      break;
    default:
      // An unknown soil type writes nothing, not even the layer header, and skips the LRFD factors
      // and warnings below.
      return;  // a layer of unknown type has no block
  }

  // The layer number `k` fills the I3 or I2 field, and the header text is spliced into the format
  // as a literal.
  out.write(kReport,
            std::string(rock_header ? "(4X,'LAYER NO',I3,'" : "(5X,'LAYER NO',I2,'") + header +
                "',/,/,7X,'AT THE TOP',/)",
            {k});
  write_block_lines(out, lines, 0, width, si);
  for (int i = 0; i < empty_after; ++i) out.put(kReport, "");
  out.write(kReport, "(7X,'AT THE BOTTOM',/)");
  write_block_lines(out, lines, 1, width, si);
  for (int i = 0; i < empty_after; ++i) out.put(kReport, "");

  // Each LRFD factor is a single value, stored in both ends so it can use the top/bottom line
  // writer. It is printed once, from the top end.
  if (raw.NLRFD == 1) {
    const TopBottom phis{r.PHIS, r.PHIS}, phit{r.PHIT, r.PHIT};
    write_block_lines(out,
                      {value("LRFD RESISTANCE FACTOR (SIDE FRICTION)", phis),
                       value("LRFD RESISTANCE FACTOR (TIP RESISTANCE)", phit)},
                      0, width, si);
    out.put(kReport, "\n");
  }

  // The two warnings are independent. For example, a top N of 60 and a bottom N of 20 prints both:
  // one over 50 and one at or below 25.
  if (est.KSOIL == kGravellySand || est.KSOIL == kGravel) {
    const double nt = r.BLOWS[0], nb = r.BLOWS[1];
    if (nt > 50 || nb > 50) {
      out.write(kReport,
                "(7X,'                     WARNING MESSAGE                ',/,7X,59('-'),/,"
                "7X,'             BLOWS PER FOOT IS = ',F8.2,' AT TOP',/,"
                "7X,'             BLOWS PER FOOT IS = ',F8.2,' AT BOTTOM',/,"
                "7X,'UNIT TIP RESISTANCE IS LIMITED TO 30 TSF',' IF SPT-N IS OVER 50',/,"
                "7X,'LOADING TEST IS RECOMMENDED FOR USING HIGHER VALUE.',/,/)",
                {nt, nb});
    }
    if (nt <= 25 || nb <= 25) {
      out.write(kReport,
                "(/,7X,'*****************WARNING*********************',/,"
                "7X,'             BLOWS PER FOOT IS = ',F8.2,' AT TOP',/,"
                "7X,'             BLOWS PER FOOT IS = ',F8.2,' AT BOTTOM',/,"
                "7X,'Blow counts should be greater than 25 for this criterion.',/,"
                "7X,'Select other soil criteria and do not use this output data.')",
                {nt, nb});
    }
  }
}

// The factors of safety are echoed from `raw`, so a non-positive factor shows as entered even
// though `make_capacity_state` replaced it by 1 in `st`.
void input_echo(Streams& out, const ProjectInput& raw, const CapacityState& st) {
  const bool si = raw.si();
  if (raw.NLRFD != 1) {
    out.echo("(/,5X,'FACTOR OF SAFETY APPLIED TO THE ULTIMATE SIDE ','FRICTION CAPACITY =',F5.2,/,"
             "5X,55('-'),/,5X,'FACTOR OF SAFETY APPLIED TO THE ULTIMATE BASE CAPACITY =',F5.2,/,"
             "5X,54('-'))",
             {raw.FST, raw.FSB});
  }
  out.echo("(/,/,5X,'SOIL INFORMATION',/,5X,15('-'),/)");
  // Each block takes the given values from `raw` and the estimated ones from `st.profile`. Both
  // lists must be in the same layer order.
  for (std::size_t i = 0; i < st.profile.layers.size(); ++i)
    layer_block(out, raw, st.profile.layers[i], static_cast<int>(i + 1));
  // The footnote explaining "(*)" appears only when the estimation filled in at least one value.
  if (st.profile.ANYEST) {
    out.put(kReport, "");
    out.put(kReport, "     (*) ESTIMATED BY THE PROGRAM BASED ON OTHER PARAMETERS");
    out.put(kReport, "");
  }
  if (st.in.gec10()) gec10_layers(out, raw, st);

  const std::string u = length_unit(si);
  const std::string mod = si ? "KN/SQ M" : "LB/SQ IN";
  out.echo("(/,/,5X,'INPUT DRILLED SHAFT INFORMATION',/,5X,30('-'))");
  // The maximum diameter shown is never less than the minimum: DSTART 3 with DIALIM 0 prints 3. A
  // base ratio of 1 (no bell) prints as 0.
  out.echo("(/,1X,5X,'MINIMUM SHAFT DIAMETER    =',F9.3,2X,A,/,"
           "1X,5X,'MAXIMUM SHAFT DIAMETER    =',F9.3,2X,A,/,"
           "1X,5X,'RATIO BASE/SHAFT DIAMETER =',F9.3,2X,A,/,"
           "1X,5X,'ANGLE OF BELL             =',F9.3,2X,'DEG.',/,"
           "1X,5X,'IGNORED TOP PORTION       =',F9.3,2X,A,/,"
           "1X,5X,'IGNORED BOTTOM PORTION    =',F9.3,2X,A,/,"
           "1X,5X,'ELASTIC MODULUS, Ec       =',E10.3,1X,A,/,/)",
           {raw.DSTART, u, std::max(raw.DSTART, raw.DIALIM), u, raw.RATIO == 1 ? 0.0 : raw.RATIO, u,
            raw.BELANG, raw.TOPLEN, u, raw.BS, u, raw.Ec, mod});

  // The diameter increment is added only for the chart block. The length-variation block ends
  // after the length increment.
  auto length_block = [&](bool with_diameter) {
    const std::string spec =
        std::string("(/,1X,5X,'MAXIMUM SHAFT LENGTH      =',F9.3,2X,A,/,"
                    "1X,5X,'MINIMUM SHAFT LENGTH      =',F9.3,2X,A,/,"
                    "1X,5X,'SHAFT LENGTH INCREMENT    =',F9.3,2X,A,/,") +
        (with_diameter ? "1X,5X,'DIAMETER INCREMENT        =',F9.3,2X,A,/,/)" : "/)");
    if (with_diameter)
      out.echo(spec, {raw.P_DGH, u, raw.PDMIN, u, raw.PDINCR, u, raw.DIAMINCR, u});
    else
      out.echo(spec, {raw.P_DGH, u, raw.PDMIN, u, raw.PDINCR, u});
  };
  if (raw.IPENT == 1) {
    out.echo("(/,/,5X,'VARY SHAFT LENGTH FOR INITIAL DIAMETER',/,5X,38('-'))");
    length_block(false);
  }
  if (raw.IChart == 1) {
    out.echo("(/,/,5X,'COMPUTATION OF LRFD CHARTS',/,5X,26('-'))");
    length_block(true);
    out.echo(si ? "(/,6X,'   POINT    SETTLEMENT VALUES, M')"
                : "(/,6X,'   POINT    SETTLEMENT VALUES, IN')");
    for (std::size_t i = 0; i < raw.PDSETT.size(); ++i)
      out.echo("(7X,I5,5X,F9.4)", {static_cast<int>(i + 1), raw.PDSETT[i]});
  }
  out.echo("(/,/,/,/,5X,'COMPUTATION RESULTS',/,5X,19('-'))");
}

// Returns the middle of the layer's part below the scour depth, or -1 when the layer lies wholly
// at or above it. For a layer from 10 to 20 ft with scour at 14 this is 17; with scour at 25 it is
// -1.
double gec10_mid_depth(const CapacityState& st, const SoilProfile& rounded, std::size_t I) {
  const ProfileLayer& L = rounded.layers[I];
  const double top = std::max(L.XTOP, st.in.SCOUR);
  return L.XBOT > top ? (top + L.XBOT) / 2 : -1.0;
}

// Works on a rounded copy of the profile, so layer depths and stresses match those of the depth
// loop. `st.profile` itself is left untouched.
void gec10_layers(Streams& out, const ProjectInput& raw, const CapacityState& st) {
  const bool si = raw.si();
  const Units U{si};
  // Stresses are held in lb/ft2. Dividing by 20.885 gives kN/m2 under SI; English output divides
  // by 1.
  const double psf = si ? 20.885 : 1.0;  // internal lb/ft2 per printed stress unit
  const std::string u = length_unit(si);
  const bool layer_mean = st.in.gec10_layer_mean();
  SoilProfile profile = st.profile;
  round_layer_depths(profile);
  const std::vector<StressPoint> points = stress_points(profile);
  // The effective stress at the scour depth, which the 2018 chains take away; 0 when there is no
  // scour.
  const double sigv_scour = st.in.SCOUR > 0 ? EFFSTRESS(points, profile, st.in.SCOUR) : 0.0;

  out.put(kReport, "");
  out.put(kReport, "     METHOD SET: GEC-10 2018 / AASHTO LRFD (BROWN ET AL. 2018, FHWA-NHI-18-024)");
  out.put(kReport, "     " + std::string(75, '-'));
  out.write(kReport, "(5X,'SCOUR DEPTH               =',F9.3,2X,A,'  (NO SIDE OR BASE RESISTANCE ABOVE IT)')",
            {raw.SCOUR, u});
  // This note appears only with a design load (METHOD 1) under LRFD, the case where
  // `is_design_row` compares it with LRFD QU.
  if (raw.METHOD == 1 && raw.NLRFD == 1) {
    out.put(kReport, "     THE DESIGN LOAD IS A FACTORED DESIGN LOAD: THE DESIGN LENGTH IS THE FIRST");
    out.put(kReport, "     LENGTH WHOSE FACTORED RESISTANCE (LRFD QU) REACHES IT.");
  }
  if (layer_mean) {
    out.put(kReport, "     EVALUATION: LAYER MEANS (THE MANUAL'S WORKED EXAMPLE). SAND AND CLAY TAKE THE CHAIN");
    out.put(kReport, "     ON THE MEANS OF EACH LAYER'S PART INSIDE THE SHAFT AND BELOW THE SCOUR DEPTH (ITS");
    out.put(kReport, "     ONE-FOOT SLICES AT THEIR MIDDLES, WEIGHTED BY LENGTH). THE CHAIN BELOW: EACH LAYER'S");
    out.put(kReport, "     WHOLE PART; A SHAFT WHOSE TIP LIES IN A LAYER TAKES THAT LAYER'S MEANS DOWN TO ITS");
    out.put(kReport, "     TIP. STRONG ROCK AT EACH ONE-FOOT STEP.");
  } else {
    out.put(kReport, "     EVALUATION: PER STEP. SIDE RESISTANCE AT THE MIDDLE OF EACH ONE-FOOT STEP; THE CHAIN");
    out.put(kReport, "     BELOW AT THE MID-DEPTH OF EACH LAYER'S PART BELOW THE SCOUR DEPTH.");
  }
  if (st.in.GEC_ROUND_PHI)
    out.put(kReport, "     THE FRICTION ANGLE FROM (N1)60 IS ROUNDED TO A WHOLE DEGREE.");
  out.put(kReport, std::string("     VALUES MARKED ") + kNotUsed +
                       " IN THE SOIL INFORMATION ABOVE ARE 1999 VALUES THAT THE GEC-10 2018");
  out.put(kReport, "     METHODS DO NOT USE.");

  struct Line {
    std::string label;
    double value;
    bool estimated;
  };
  // Unlike the layer blocks, every line here has a fixed 50-character label and always prints a
  // mark column.
  auto lines = [&](const std::vector<Line>& ls) {
    for (const Line& l : ls) {
      std::string label = si ? si_label(l.label) : l.label;
      label.resize(50, ' ');
      out.put(kReport, "       " + label + "=" + fmt::E(10, 3, l.value) + mark(l.estimated));
    }
  };
  // A mean of the layer-mean form is labelled as such.
  auto mean = [&](const std::string& label) { return layer_mean ? "MEAN " + label : label; };
  for (std::size_t I = 0; I < profile.layers.size(); ++I) {
    const ProfileLayer& L = profile.layers[I];
    const int k = static_cast<int>(I + 1);
    const char* name = L.KSOIL == kSand ? "SAND" : L.KSOIL == kClay ? "CLAY" : L.KSOIL == kClayShale ? "CLAY SHALE"
                       : L.KSOIL == kStrongRockSideOrBase || L.KSOIL == kStrongRock ? "STRONG ROCK"
                       : L.KSOIL == kDecomposedRock ? "DECOMPOSED ROCK" : L.KSOIL == kWeakRock ? "WEAK ROCK"
                       : L.KSOIL == kGravellySand ? "GRAVELLEY SAND" : L.KSOIL == kGravel ? "GRAVEL" : "UNKNOWN";
    out.put(kReport, "");
    // Layers that the 2018 set leaves on the 1999 methods get a single line and no chain.
    if (!gec10::computes_side(L.KSOIL)) {
      out.write(kReport, "(5X,'LAYER NO',I3,'----',A,': FHWA 1999 METHODS (SIDE AND BASE',A,')')",
                {k, name, std::string(st.in.SCOUR > 0 ? ", ON THE STRESS AFTER SCOUR" : "")});
      continue;
    }
    const char* method = L.KSOIL == kSand ? "BETA METHOD" : L.KSOIL == kClay ? "ALPHA METHOD" : "ROCK SOCKET";
    gec10::SideAt a;
    if (gec10::takes_layer_means(st.in, L.KSOIL)) {
      // An infinite tip depth takes the layer's whole part inside the shaft, as the evaluation
      // text above says for the chain printed here.
      a = gec10::layer_mean_side(
          gec10::layer_slices(st.in, profile, points, I, sigv_scour, std::numeric_limits<double>::infinity()),
          L.KSOIL == kSand ? gec10::SideAt::kSand : gec10::SideAt::kClay, L.v.SAND_M, st.in.GEC_ROUND_PHI);
    } else if (const double z = gec10_mid_depth(st, profile, I); z >= 0) {
      a = gec10::side_at(profile, points, st.in.layers[I], I, z, sigv_scour, st.in.GEC_ROUND_PHI);
    }
    if (a.kind == gec10::SideAt::kNone) {
      out.write(kReport, "(5X,'LAYER NO',I3,'----',A,': GEC-10 2018 ',A,'; ABOVE THE SCOUR DEPTH')",
                {k, name, method});
      continue;
    }
    // The layer-mean form shows the depth range the means cover; the per-step form shows the
    // single depth of the chain.
    if (a.layer_mean)
      out.write(kReport, "(5X,'LAYER NO',I3,'----',A,': GEC-10 2018 ',A,', LAYER MEANS FROM',F9.3,' TO',F9.3,1X,A)",
                {k, name, method, U.length(a.mean_top), U.length(a.mean_bottom), u});
    else
      out.write(kReport, "(5X,'LAYER NO',I3,'----',A,': GEC-10 2018 ',A,', AT',F9.3,1X,A)",
                {k, name, method, U.length(a.z), u});
    if (a.kind == gec10::SideAt::kSand) {
      const gec10::SandSide& c = a.sand;
      std::vector<Line> ls = {{mean("EFFECTIVE STRESS BEFORE SCOUR, LB/SQ FT"), c.sigv_pre / psf, false},
                              {mean("EFFECTIVE STRESS AFTER SCOUR, LB/SQ FT"), c.sigv_post / psf, false},
                              {mean("BLOWS PER FOOT N60"), c.N60, false},
                              {mean("OVERBURDEN CORRECTION CN (AT MOST 2)"), c.CN, true},
                              {mean("CORRECTED BLOWS PER FOOT (N1)60"), c.N1_60, true}};
      // The coefficient of variation exists only for layer means, and is printed in percent.
      if (a.layer_mean) ls.push_back({"COEFFICIENT OF VARIATION OF (N1)60, %", 100 * a.N1_60_cov, true});
      // Shown only when rounding changed the angle, so the reader sees the value before rounding.
      if (c.phi_rounded) ls.push_back({"FRICTION ANGLE FROM (N1)60 BEFORE ROUNDING, DEG.", c.phi_unrounded, true});
      // PHI and DELTA print the same angle, marked as estimated unless the layer gave PHI.
      ls.insert(ls.end(), {{"INTERNAL FRICTION ANGLE PHI', DEG.", c.phi_deg, !c.phi_given},
                           {"INTERFACE ANGLE DELTA (SAME AS PHI'), DEG.", c.phi_deg, !c.phi_given},
                           {"PRECONSOLIDATION STRESS EXPONENT - M", L.v.SAND_M, false},
                           {"PRECONSOLIDATION STRESS, LB/SQ FT", c.sigma_p / psf, true},
                           {"OVERCONSOLIDATION RATIO (AT LEAST 1)", c.OCR, true},
                           {c.K.at_passive ? "PASSIVE COEFFICIENT KP (K0 ABOVE IT)" : "EARTH PRESSURE COEFFICIENT K0",
                            c.K.K, true},
                           {"SKIN FRICTION COEFFICIENT- BETA", c.beta, true},
                           {"UNIT SIDE RESISTANCE, LB/SQ FT", c.fs / psf, false}});
      lines(ls);
    } else if (a.kind == gec10::SideAt::kClay) {
      const gec10::ClaySide& c = a.clay;
      // The CIUC-equivalent strength is marked as estimated unless the layer's own test was CIUC,
      // in which case it equals the given strength.
      const std::string test(settings::StrengthTestName(L.v.STRENGTH_TEST));
      lines({{mean("EFFECTIVE STRESS BEFORE SCOUR, LB/SQ FT"), c.sigv / psf, false},
             {mean("UNDRAINED SHEAR STRENGTH (" + test + "), LB/SQ FT"), c.su / psf, false},
             {mean("CIUC-EQUIVALENT STRENGTH, LB/SQ FT"), c.conversion.su_ciuc / psf,
              L.v.STRENGTH_TEST != settings::StrengthTest::kCIUC},
             {"STRENGTH REDUCTION FACTOR-ALPHA", c.alpha, true},
             {"UNIT SIDE RESISTANCE, LB/SQ FT", c.fs / psf, false}});
    } else {
      // Strong rock shows the smaller of rock and concrete strength, the coefficient C and the
      // resulting unit side resistance.
      lines({{"ROCK OR CONCRETE STRENGTH (SMALLER), LB/SQ FT", a.qu / psf, false},
             {"SIDE RESISTANCE COEFFICIENT - C", a.C, false},
             {"UNIT SIDE RESISTANCE, LB/SQ FT", a.fs / psf, false}});
    }
    // Only sand uses the 2018 base formula; every other layer taking the 2018 side methods keeps
    // the 1999 base.
    out.put(kReport, L.KSOIL == kSand ? "       BASE IN THIS LAYER: 0.60 N60 TSF, N60 THE MEAN OVER 2 BASE DIAMETERS, AT MOST 30 TSF"
                                      : "       BASE IN THIS LAYER: FHWA 1999 METHOD");
  }
  out.put(kReport, "");
  out.put(kReport, "     (*) ESTIMATED BY THE PROGRAM BASED ON OTHER PARAMETERS");
  out.put(kReport, "");
}

// Stem, base, bell height, steel area and underream volume are converted from the pass geometry.
// Angle, top and bottom portions and Ec are printed as entered.
void pass_header(Streams& out, const ProjectInput& raw, const PassResult& pass) {
  const Units U{raw.si()};
  const bool si = raw.si();
  const PassGeometry& g = pass.g;
  out.echo("(/,/,/,5X,'- CASE ANALYZED      : ',I5,/,5X,'  VARIATION LENGTH   : ',I5,/,"
           "5X,'  VARIATION DIAMETER : ',I5)",
           {pass.ICASE, pass.plan.IVLEN, pass.plan.IVDIA});
  out.echo("(/,/,/,5X,'DRILLED SHAFT INFORMATION',/,/,5X,25('-'))");
  const std::string u = length_unit(si);
  out.echo("(/,6X,'DIAMETER OF STEM          =',F9.3,2X,A,/,"
           "1X,5X,'DIAMETER OF BASE          =',F9.3,2X,A,/,"
           "1X,5X,'END OF STEM TO BASE       =',F9.3,2X,A,/,"
           "1X,5X,'ANGLE OF BELL             =',F9.3,2X,'DEG.',/,"
           "1X,5X,'IGNORED TOP PORTION       =',F9.3,2X,A,/,"
           "1X,5X,'IGNORED BOTTOM PORTION    =',F9.3,2X,A,/,"
           "1X,5X,'AREA OF ONE PERCENT STEEL =',F9.3,2X,A,/,"
           "1X,5X,'ELASTIC MODULUS, Ec       =',E10.3,1X,A,/,"
           "1X,5X,'VOLUME OF UNDERREAM       =',F9.3,2X,A)",
           {U.length(g.DSTEM), u, U.length(g.BD), u, U.length(g.HB), u, raw.BELANG, raw.TOPLEN, u,
            raw.BS, u, U.steel_area(g.AS1), si ? "SQ. M" : "SQ.IN.", raw.Ec,
            si ? "KN/SQ M" : "LB/SQ IN", U.volume(g.VU), si ? "CU. M" : "CU.YDS."});
  // Only with a design depth (METHOD 2) does the header state the target length of this pass.
  if (raw.METHOD == 2) {
    out.write(kReport, "(6X,'SHAFT LENGTH              =',F9.3,2X,A)",
              {U.length(pass.target_length), u});
  }
}

// Four layouts, English or SI times factors of safety or LRFD. In uplift the base column is titled
// WT, because it then carries the shaft's weight.
void table_heading(Streams& out, const ProjectInput& raw) {
  const bool lrfd = raw.NLRFD == 1;
  const bool uplift = raw.KCYCL == 2;
  const bool si = raw.si();
  if (!lrfd) {
    out.echo("(/,/,/,5X,'PREDICTED RESULTS',/,5X,17('-'),/,/,"
             "5X,'QS     = ULTIMATE SIDE RESISTANCE;',/,"
             "5X,'QB     = ULTIMATE BASE RESISTANCE;',/,"
             "5X,'WT     = WEIGHT OF DRILLED SHAFT (FOR UPLIFT CAPACITY ONLY);',/,"
             "5X,'QU     = TOTAL ULTIMATE RESISTANCE;',/,"
             "5X,'QBD    = TOTAL ALLOWABLE LOAD USING A FACTOR OF SAFETY',/,"
             "5X,'         APPLIED TO THE ULTIMATE BASE RESISTANCE;',/,"
             "5X,'QDN    = TOTAL ALLOWABLE LOAD USING FACTORS OF SAFETY',/,"
             "5X,'         APPLIED TO THE ULTIMATE SIDE RESISTANCE AND',/,"
             "5X,'         THE ULTIMATE BASE RESISTANCE.')");
  } else {
    out.echo("(/,/,5X,'PREDICTED RESULTS',/,5X,17('-'),/,/,"
             "5X,'QS      = ULTIMATE SIDE RESISTANCE;',/,"
             "5X,'QB      = ULTIMATE BASE RESISTANCE;',/,"
             "5X,'WT      = WEIGHT OF DRILLED SHAFT (UPLIFT CAPACITY ONLY);',/,"
             "5X,'QU      = TOTAL ULTIMATE RESISTANCE;',/,"
             "5X,'LRFD QS = TOTAL SIDE FRICTION USING LRFD RESISTANCE FACTOR',/,"
             "5X,'          TO THE ULTIMATE SIDE RESISTANCE;',/,"
             "5X,'LRFD QB = TOTAL BASE BEARING USING LRFD RESISTANCE FACTOR',/,"
             "5X,'          TO THE ULTIMATE BASE RESISTANCE',/,"
             "5X,'LRFD QU = TOTAL CAPACITY WITH LRFD RESISTANCE FACTOR.')");
  }
  const char* qb = uplift ? "WT" : "QB";
  if (!si) {
    const char* units =
        "5X,' (FT) ',2X,'(CU.YDS)',1X,'(TONS)',3X,'(TONS)',2X,'(TONS)',3X,'(TONS)',3X,'(TONS)',";
    if (!lrfd) {
      out.echo(std::string("(/,5X,'LENGTH',2X,'VOLUME',5X,'QS',6X,'") + qb +
               "',6X,'QU',7X,'QBD',6X,'QDN',6X,'QU/VOLUME',/," + units + "2X,'(TONS/CU.YDS)')");
    } else {
      out.echo(std::string("(/,5X,'LENGTH',2X,'VOLUME',5X,'QS',6X,'") + qb +
               "',6X,'QU',5X,'LRFD QS'," + (uplift ? "6X,'WT'" : "2X,'LRFD QB'") +
               ",3X,'LRFD QU',/," + units + "4X,'(TONS)')");
    }
  } else {
    const char* units =
        "6X,'( M ) ',1X,'(CU.M ) ',1X,'( KN )',3X,'( KN )',2X,'( KN )',3X,'( KN )',3X,'( KN )',";
    if (!lrfd) {
      out.echo(std::string("(/,5X,'LENGTH',2X,'VOLUME',4X,'QS',5X,'") + qb +
               "',8X,'QU',7X,'QBD',5X,'QDN',5X,'QU/VOLUME',/," + units + "2X,'( KN /CU.M) ')");
    } else {
      out.echo(std::string("(/,5X,'LENGTH',2X,'VOLUME',4X,'QS',5X,'") + qb +
               "',8X,'QU',6X,'LRFD QS',2X,'LRFD QB',3X,'LRFD QU',/," + units + "2X,'( KN ) ')");
    }
  }
}

// Columns six to eight are LRFD QS, QB and QU under LRFD, otherwise QBD, QDN and QU/VOLUME. `v8`
// is converted before formatting, so it is not passed through `U.load` again.
std::string row_line(const ProjectInput& raw, const TableRow& r) {
  const Units U{raw.si()};
  const bool lrfd = raw.NLRFD == 1;
  const double v6 = lrfd ? r.LRFD_QS : r.QBD;
  const double v7 = lrfd ? r.LRFD_QB : r.QDN;
  const double v8 = lrfd ? U.load(r.LRFD_QU) : U.load_per_volume(r.QU_VOLUME);
  return fmt::format(raw.si() ? "(1X,F8.1,1X,F8.1,F9.1,F9.1,F9.1,2F9.1,1X,F9.2)"
                              : "(1X,F8.1,1X,F8.2,F9.2,F9.2,F9.2,2F9.2,1X,F9.2)",
                     {U.length(r.LENGTH), U.volume(r.VOLUME), U.load(r.QS), U.load(r.QB),
                      U.load(r.QU), U.load(v6), U.load(v7), v8});
}

// Builds the rows at every multiple of PINC up to the design length, interpolated between the
// whole-foot rows of the pass table. A non-positive PINC or an empty table prints nothing.
std::vector<TableRow> print_rows(const CapacityState& st, const PassResult& pass) {
  std::vector<TableRow> printed;
  const ProjectInput& in = st.in;
  const std::vector<TableRow>& rows = pass.table.rows;
  if (rows.empty() || !(in.PINC > 0)) return printed;
  const double design = rows.back().LENGTH;
  // The input check keeps the count within kMaxPrintRows; the bound also keeps the
  // conversion defined.
  const int kmax = static_cast<int>(std::min(design / in.PINC + 1, static_cast<double>(kMaxPrintRows)));
  for (int k = 1; k <= kmax; ++k) {
    const double x = k * in.PINC;
    // Skips lengths past the design, inside the ignored bottom and top portions, and those not
    // below the end of stem plus bottom and top portions.
    if (x > design || x < in.BS + in.TOPLEN || !(x > in.BS + pass.g.HB + in.TOPLEN)) continue;
    // With a single table row there is nothing to interpolate, so each printed length takes that
    // row's values.
    if (rows.size() == 1) {
      TableRow r = rows.front();
      r.LENGTH = x;
      printed.push_back(r);
      continue;
    }
    // Picks the pair around x: the first row from the second on that is not shorter than x, and
    // the row before it. A length before the first row extrapolates from the first two rows.
    std::size_t i = 1;
    while (i < rows.size() - 1 && rows[i].LENGTH < x) ++i;
    const TableRow& a = rows[i - 1];
    const TableRow& b = rows[i];
    // For rows at 20 and 21 ft and x = 20.5, f = 0.5; for x = 19.5, f = -0.5, an extrapolation.
    const double f = (x - a.LENGTH) / (b.LENGTH - a.LENGTH);
    auto lerp = [f](double u, double v) { return u + (v - u) * f; };
    TableRow r;
    r.LENGTH = x;
    r.VOLUME = lerp(a.VOLUME, b.VOLUME);
    r.QS = lerp(a.QS, b.QS);
    r.QB = lerp(a.QB, b.QB);
    r.QU = lerp(a.QU, b.QU);
    r.QBD = lerp(a.QBD, b.QBD);
    r.QDN = lerp(a.QDN, b.QDN);
    r.QU_VOLUME = lerp(a.QU_VOLUME, b.QU_VOLUME);
    r.LRFD_QS = lerp(a.LRFD_QS, b.LRFD_QS);
    r.LRFD_QB = lerp(a.LRFD_QB, b.LRFD_QB);
    r.LRFD_QU = lerp(a.LRFD_QU, b.LRFD_QU);
    // The totals of the row from its side and base resistance.
    auto totals = [&] {
      r.QU = r.QS + r.QB;
      r.QBD = r.QS + r.QB / st.FSB;
      r.QDN = r.QS / st.FST + r.QB / st.FSB;
      r.QU_VOLUME = r.VOLUME != 0 ? r.QU / r.VOLUME : 0;
      r.LRFD_QU = r.LRFD_QS + r.LRFD_QB;
    };
    // `i == 1` means x lies at or before the second row, the only place the extrapolation can
    // drive QS below zero.
    if (i == 1 && r.QS < 1e-5) {
      // Inside the top zone without side resistance the straight line through the first
      // two rows would give negative side resistance: the row takes no side resistance,
      // the volume of a shaft of length x, and totals recomputed from these.
      const PassGeometry& g = pass.g;
      r.QS = 0;
      r.LRFD_QS = 0;
      // The stem volume in ft3 divided by 27 gives cubic yards. A stem of 3 ft over 10 ft gives 10
      // * 0.7854 * 9 / 27 = 2.62 yd3, plus the underream.
      r.VOLUME = (x - g.HB) * kPi / 4 * g.DSTEM * g.DSTEM / 27 + g.VU;
      totals();
    }
    // Skipped in uplift, where the base column holds the shaft weight and interpolating it stays
    // valid.
    if (in.KCYCL != 2 && layer_at(st.profile, a.LENGTH) != layer_at(st.profile, b.LENGTH)) {
      // The rows' bases lie in two layers: the base of a shaft of length x is that of the
      // layer holding x, never a mix of the two (the side resistance stays interpolated).
      const TableRow& own = layer_at(st.profile, x) == layer_at(st.profile, b.LENGTH) ? b : a;
      r.QB = own.QB;
      r.LRFD_QB = own.LRFD_QB;
      totals();
    }
    // This check comes last, so its zeroing overrides the corrections above, and the totals are
    // recomputed once more.
    if (tip_above_scour(in, x)) {
      // GEC-10 2018 set: a shaft that does not reach below the scour depth has no side or base
      // resistance (in uplift its weight stays).
      r.QS = r.LRFD_QS = 0;
      if (in.KCYCL != 2) r.QB = r.LRFD_QB = 0;
      totals();
    }
    printed.push_back(r);
  }
  return printed;
}

void additional_tz_heading(Streams& out) {
  out.write(kReport, "(/,/,/,5X,'ADDITIONAL TZ CURVES',/,5X,20('-'))");
  out.write(kReport, "(/,/,5X,'NOTE: TZ AND QW CURVES DATA ARE AVAILABLE ONLY ','FOR SAND AND CLAY LAYERS.',/,/)");
}

void settlement_heading(Streams& out) {
  out.write(kReport, "(/,/,/,5X,'AXIAL LOAD VS SETTLEMENT CURVES',/,5X,31('-'))");
}

// English output prints the stored ft, cubic yards and tons directly; only SI goes through
// `Units`.
void most_efficient(Streams& out, const ProjectInput& raw, const MostEfficient& b) {
  const Units U{raw.si()};
  if (!raw.si()) {
    out.echo("(/,/,/,' THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE',' APPEARS TO BE THE FOLLOWING ONE:',/,/,"
             "1X,' DIAMETER OF STEM       =',F5.2,1X,'FT.',/,/,"
             "1X,' DIAMETER OF BASE       =',F5.2,1X,'FT.',/,/,"
             "1X,' ESTIMATED SHAFT LENGTH =',F5.0,1X,'FT.',/,/,"
             "1X,' VOLUME OF CONCRETE     =',F7.2,1X,'CU.YDS.',/,/,"
             "1X,' ULTIMATE LOAD CAPACITY =',F10.2,1X,'TONS',/,/,"
             "1X,' QU/VOLUME OF CONCRETE  =',F7.2,1X,'TONS/CU.YD.')",
             {b.DSTEM, b.BD, b.LENGTH, b.VOLUME, b.QU, b.QU_VOLUME});
  } else {
    out.echo("(/,/,/,' THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE ',' APPEARS TO BE THE FOLLOWING ONE:',/,/,"
             "' DIAMETER OF STEM       = ',F5.1,' M',/,/,"
             "' DIAMETER OF BASE       = ',F5.1,' M',/,/,"
             "' ESTIMATED SHAFT LENGTH = ',F5.0,' M',/,/,"
             "' VOLUME OF CONCRETE     = ',F7.2,' CU.M',/,/,"
             "' ULTIMATE LOAD CAPACITY = ',F10.2,' KN  ',/,/,"
             "' QU/VOLUME OF CONCRETE  = ',F7.2,' KN /CU.M')",
             {U.length(b.DSTEM), U.length(b.BD), U.length(b.LENGTH), U.volume(b.VOLUME), U.load(b.QU),
              U.load_per_volume(b.QU_VOLUME)});
  }
}

// Returns a sentence in lower case; callers capitalise its first letter. Numbers use F12.1 with
// leading blanks removed, so 42 reads "42.0".
std::string target_note(const ProjectInput& raw, double target_ft, double reached_ft, bool any_row) {
  const Units U{raw.si()};
  const char* u = raw.si() ? "m" : "ft";
  auto number = [](double v) {
    std::string s = fmt::format("(F12.1)", {v});
    s.erase(0, s.find_first_not_of(' '));
    return s;
  };
  std::string text = "target length " + number(U.length(target_ft)) + " " + u + " not reached: ";
  text += any_row ? "the soil profile allows " + number(U.length(reached_ft)) + " " + u +
                        "; the results are for " + number(U.length(reached_ft)) + " " + u + "."
                  : "the soil profile allows no shaft length.";
  return text;
}

// The console gets only the note. The report and message file also get the sentence naming the
// length the results belong to.
void length_note(Streams& out, const ProjectInput& raw, double target_ft, double reached_ft, bool any_row) {
  const char* note =
      "(/,/,' NOTE: Please add at least 2-diameter depth to the ',/,"
      "'       soil profile for program to compute the tip',/,"
      "'       resistance at the proposed shaft length.')";
  out.write(kConsole, note);
  // The report and the message file say which length the results belong to: a shorter
  // shaft than the one asked for must not read as the design.
  std::string line = "       " + target_note(raw, target_ft, reached_ft, any_row);
  // Index 7 is the first character after the seven-blank indent, the "t" of "target".
  line[7] = 'T';
  // Breaks the sentence after its first "; " onto an indented second line; a sentence without one
  // stays on a single line.
  if (const std::size_t cut = line.find("; "); cut != std::string::npos) line.replace(cut, 2, ";\n       ");
  for (const int stream : {kReport, kMessages}) {
    out.write(stream, note);
    out.put(stream, line);
  }
}

// The shaft length is converted through `Units`; the scour depth is printed from the raw input.
std::string scour_note(const ProjectInput& raw, double length_ft) {
  const Units U{raw.si()};
  const std::string u = raw.si() ? " m" : " ft";
  auto number = [](double v) {
    std::string s = fmt::format("(F12.2)", {v});
    s.erase(0, s.find_first_not_of(' '));
    return s;
  };
  return msg::kScourTip1 + number(U.length(length_ft)) + u + msg::kScourTip2 + number(raw.SCOUR) + u +
         msg::kScourTip3;
}

void scour_tip_warning(Streams& out, const ProjectInput& raw, double length_ft) {
  std::string line = "     " + scour_note(raw, length_ft);
  // Index 5 is the first character of the message after the five-blank indent.
  line[5] = 'S';
  line.replace(line.find("; "), 2, ";\n     ");
  const std::string block = std::string("\n\n     ") + msg::kWarningBanner + "\n" + line + "\n";
  // The same block goes to console, report and message file, so the warning is seen wherever the
  // run is read.
  for (const int stream : {kConsole, kReport, kMessages}) out.put(stream, block);
}

void rock_note(Streams& out) {
  out.write(kReport,
            "(/,/,'ROCK WITH COMPRESSIVE STRENGTH LESS THAN 1000 PSI (6894 kPA)',/,60('-'),/,"
            "'IF THE SETTLEMENT IS LESS THAN 0.4 IN. (10 mm), THE LOAD IS',/,"
            "'CARRIED ENTIRELY IN SIDE RESISTANCE.  IF THE SETTLEMENT IS',/,"
            "'GREATER THAN 0.4 IN. (10 MM), THE LOAD IS CARRIED ENTIRELY',/,"
            "'IN END BEARING.')");
}

// The chart arrays hold inches and pounds. 1/12 turns inches into ft and 0.0254 into m; 1/2000
// turns pounds into tons and 4.448/1000 into kN.
void design_chart_section(Streams& out, const ProjectInput& raw, const DesignCharts& c) {
  const bool si = raw.si();
  // English: ft and tons; SI: m and kN, from the inches and pounds of the computation.
  const double length_factor = si ? 0.0254 : 1.0 / 12;
  const double load_factor = si ? 4.448 / 1000 : 1.0 / 2000;
  out.write(kReport, "(/,/,/,5X,'DESIGN CHART CURVES',/,5X,19('-'))");
  const std::size_t nd = c.diameters_in.size();
  for (std::size_t m = 0; m < c.settlements.size(); ++m) {
    out.write(kReport, si ? "(/,/,5X,'- SETTLEMENT, ',F9.4,' M')" : "(/,/,5X,'- SETTLEMENT, ',F9.3,' IN')",
              {c.settlements[m]});
    // Diameters are printed in groups of at most seven columns, matching 7F9.2. Ten diameters give
    // one group of seven and one of three.
    for (std::size_t g0 = 0; g0 < nd; g0 += 7) {
      const std::size_t g1 = std::min(nd, g0 + 7);
      out.write(kReport, si ? "(/,3X,'LENGTH',10X,'DIAMETER, M')" : "(/,3X,'LENGTH',10X,'DIAMETER, FT')");
      std::vector<fmt::Arg> d;
      for (std::size_t j = g0; j < g1; ++j) d.emplace_back(c.diameters_in[j] * length_factor);
      out.write(kReport, si ? "(3X,'  (M) ',7F9.2)" : "(3X,' (FT) ',7F9.2)", d);
      out.write(kReport, si ? "(3X,'      ',10X,'TOP LOAD, KN')" : "(3X,'      ',10X,'TOP LOAD, TONS')");
      // Lengths are printed in reverse order, from the last entry of `lengths_in` to the first. Q
      // is indexed by settlement, then diameter, then length.
      for (std::size_t k = c.lengths_in.size(); k-- > 0;) {
        std::vector<fmt::Arg> row;
        row.emplace_back(c.lengths_in[k] * length_factor);
        for (std::size_t j = g0; j < g1; ++j) row.emplace_back(c.Q[m][j][k] * load_factor);
        out.write(kReport, "(8F9.2)", row);
      }
    }
  }
}

}  // namespace korva::report
