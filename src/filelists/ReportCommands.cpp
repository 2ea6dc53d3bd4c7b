#include "filelists/ReportCommands.h"

#include <QAction>
#include <QCoreApplication>

#include "document/HSRichEdit.h"
#include "filelists/ReportText.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/BusyCursor.h"
#include "settings/SettingsGroups.h"

namespace tvx::filelists {

ReportCommands::ReportCommands(host::WindowContext& context) : host::FeatureModule(context) {
  OnMenu(QStringLiteral("mnu_MakeRpt"), [this] { MakeReportCommand(); });
}

void ReportCommands::WindowReady() {
  // A window started for a report builds it as the last step of its first start-up.
  if (reportDone_ || process().commandLine.kind != platform::CommandKind::Report) return;
  reportDone_ = true;
  BuildReport();
}

void ReportCommands::MakeReportCommand() {
  if (doc().isNew && !ctx_.documents().IsModified()) {
    BuildReport();
    return;
  }
  // The new window reads its settings from the files: what it needs is written first.
  // A value that cannot be written leaves the new window with the one stored before.
  host::FileListService& list = ctx_.fileLists();
  QStringList failures;
  list.StoreFilterChoice(&failures);
  if (list.view() == 1) ctx_.history().Save_AuditText();
  if (!process().settings.groups.isEmpty()) settings::WriteLastGroup(process().settings, nullptr);
  QCoreApplication::processEvents();
  // It starts in the listed folder: a report window lists the folder it starts in.
  ctx_.programWindows().StartProgram({QStringLiteral("/rpt")}, list.folder());
}

void ReportCommands::BuildReport() {
  ctx_.status().SetLCaption(messages::CatalogEntry(5, 9));
  platform::BusyCursor busy;
  host::FileListService& list = ctx_.fileLists();
  list.Rebuild(true);
  ReportInput in;
  in.view = list.view();
  const auto caption = [this](const QString& item) {
    const QAction* a = ctx_.menuItem(item);
    return a ? a->text().replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
  };
  in.viewCaption = caption(QStringLiteral("mnu_CaseDir(%1)").arg(in.view));
  in.groupCaption = caption(QStringLiteral("mnu_Favor(1)"));
  in.folder = list.folder();
  in.filterCaption = list.filterCaption();
  in.orderCaption = list.orderCaption();
  for (const QString& e : list.entries())
    if (!e.isEmpty()) in.entries.append(e);
  // The report replaces the text as pasting a whole text does: the document is changed.
  document::HSRichEdit& edit = TextCmd();
  const bool wasLocked = edit.Locked();
  edit.SetLocked(true);
  edit.SetText(ComposeReport(in));
  edit.SetLocked(wasLocked);
  // Closing the window asks before the report is lost.
  edit.SetModified(true);
  ctx_.status().SetLCaption(QString());
}

}  // namespace tvx::filelists
