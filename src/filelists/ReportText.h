#pragma once
// The file list as a plain-text report: what is listed, how it was chosen, and the files.
#include <QString>
#include <QStringList>

namespace tvx::filelists {

struct ReportInput {
  int view = 0;           // 0 folder, 1 history, 2 favorites
  QString viewCaption;    // the view's menu caption
  QString groupCaption;   // favorites: "Группа: " + the group's name
  QString folder;         // folder view: the folder listed
  QString filterCaption;  // name and masks of the filter
  QString orderCaption;
  QStringList entries;    // in list order; an empty list has none
};

// Lines end in CR LF, the last one without. A name with a blank is quoted.
QString ComposeReport(const ReportInput& input);

}  // namespace tvx::filelists
