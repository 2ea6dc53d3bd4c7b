/*
 * Turns a ReportInput into report text: an upper-cased view heading, the lines that depend on the
 * view, then filter, order and entry count, a blank line, and the entries.
 */
#include "filelists/ReportText.h"

#include "messages/Catalogs.h"

namespace tvx::filelists {

namespace {
QString quotedWhenBlank(const QString& s) { return s.contains(u' ') ? u'"' + s + u'"' : s; }
}  // namespace

QString ComposeReport(const ReportInput& in) {
  using messages::CatalogEntry;
  QStringList lines;
  lines.append(in.viewCaption.toUpper());
  // Only the favorites view (2) names its group, and only the folder view (0) names its folder.
  if (in.view == 2) lines.append(in.groupCaption);
  lines.append(QString());
  if (in.view == 0) lines.append(CatalogEntry(5, 0) + quotedWhenBlank(in.folder));
  lines.append(CatalogEntry(5, 1) + in.filterCaption);
  lines.append(in.orderCaption);
  lines.append(CatalogEntry(5, 2) + u' ' + QString::number(in.entries.size()));
  lines.append(QString());
  for (const QString& e : in.entries) lines.append(quotedWhenBlank(e));
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace tvx::filelists
