#pragma once
// The open history as the main settings file keeps it, read and written under the
// file's lock so that windows closing together each keep their lines.
#include <QString>

#include <vector>

#include "filelists/OpenHistory.h"

namespace tvx::filelists {

// The section "RecentFiles" as stored; empty when the file does not exist.
QString ReadAuditText(const QString& mainPath);

// Reads the file again under its lock, merges the recent list into the history read
// (MergeAuditText), puts the result into the section and replaces the file.
bool SaveAuditText(const QString& mainPath, const std::vector<RecentItem>& items, int maxLines,
                   QString* error = nullptr);

}  // namespace tvx::filelists
