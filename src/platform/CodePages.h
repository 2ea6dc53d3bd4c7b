#pragma once
// Which Windows code pages this system can convert, and what the system calls them.
#include <QString>
#include <vector>

namespace tvx::platform {

// The ICU converter name of a Windows code page: the names of IcuConvert plus the
// ISO-2022, EUC, HZ, GB18030 and ISO-8859-1 pages that have no "windows-N" alias.
// "" when no converter opens (and for code page 0, which the caller resolves).
QString CodePageIcuName(int codePage);

bool IsCodePageInstalled(int codePage);

// The installed code pages: a fixed list of Windows code-page numbers that ICU opens,
// ascending. UTF-16 (1200, 1201) is not among them: it has its own row.
const std::vector<int>& InstalledCodePages();

// The Russian system name of a code page without its number ("ANSI - Кириллица" for
// 1251, "OEM - Русская" for 866); "" when unknown.
QString CodePageSystemName(int codePage);

}  // namespace tvx::platform
