// TfrmMethodComparison "Method Set Comparison": the comparison of the two method sets that the
// last run appended to its report (Control Options > Compare method sets), per analysed shaft a
// table of side resistance per layer, base, total and factored or allowable total for FHWA 1999
// and GEC-10 2018 with the difference in percent; a button opens the graph of the unit side
// resistance of both sets against depth. A child window of the main window.
#pragma once

#include <QWidget>

#include <functional>

#include "report_reader.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace korva::results {

class TfrmMethodComparison : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmMethodComparison(QWidget* parent = nullptr);

  // Shows the comparison of a report (the notes, or the reason the other set could not run,
  // when it has no shafts); `si` chooses the unit captions.
  void SetComparison(const report::TComparison& comparison, bool si);

  // Opens the graph of the unit side resistance (set by the main window).
  std::function<void()> openGraph;

  QTableWidget* Table() const { return table_; }
  QLabel* Notes() const { return notes_; }
  QPushButton* GraphButton() const { return graph_; }

 private:
  QLabel* notes_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* graph_ = nullptr;
};

}  // namespace korva::results
