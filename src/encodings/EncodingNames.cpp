/*
 * Produces the names of encoding table rows and the Ctrl shortcut label of a menu row. The short
 * status form carries a language tag, and the longer menu form adds system code-page names and
 * numbers. A name from the [CP_Names] section of the multi-code ini file, keyed by code page
 * number, overrides the kind's built-in name.
 */
#include "encodings/EncodingNames.h"

#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "platform/LocaleInfo.h"

namespace tvx::encodings {
namespace {

QString builtInName(const EncodingRow& row) {
  switch (row.kind) {
    case kKindSystem: return QStringLiteral("System");
    case kKindRtf: return QStringLiteral("RTF");
    case kKindUtf7: return QStringLiteral("UTF-7");
    case kKindUtf8: return QStringLiteral("UTF-8");
    case kKindUnicode: return QStringLiteral("Unicode");
    case kKindWin: return QStringLiteral("WIN");
    case kKindDos: return QStringLiteral("DOS");
    case kKindDosPlus: return QStringLiteral("DOS+");
    case kKindMac: return QStringLiteral("MAC");
    case kKindOther: return QStringLiteral("CP-") + QString::number(row.codePage);
    default: return {};
  }
}

QString cpSuffix(int codePage) { return QStringLiteral(" CP-") + QString::number(codePage); }

// Gives the locale of the chosen group, or 0 when all code pages are chosen or the index is out of
// range.
int groupLocale(const EncodingState& state) {
  const int g = state.currentGroup;
  return g >= 0 && g < int(state.languageGroups.size()) ? state.languageGroups[size_t(g)] : 0;
}

}  // namespace

QString SystemCodePageName(int codePage) {
  const QString name = platform::CodePageSystemName(codePage);
  return name.isEmpty() ? QString() : u'(' + name + u')';
}

QString EncodingName(const EncodingState& state, int row, bool forMenu, int versionCode) {
  if (row < 0 || row >= int(state.table.size())) return {};
  const EncodingRow& r = state.table[size_t(row)];
  QString name;
  if (!state.multiCodePath.isEmpty())
    name = platform::iniReadString(state.multiCodePath, QStringLiteral("CP_Names"),
                                   QString::number(r.codePage));
  // builtIn decides whether kKindOther rows get a " CP-" suffix in the menu: the built-in
  // "CP-1253" already holds the number, while a name from the file does not.
  const bool builtIn = name.isEmpty();
  if (builtIn) name = builtInName(r);

  if (!forMenu) {
    if (state.currentGroup == -1) return name + QStringLiteral("(all)");
    // Kinds RTF through separator (1-5) carry no language tag. System takes the thread locale and
    // group rows take the group's locale, e.g. "DOS(RUS)".
    if (r.kind >= kKindRtf && r.kind <= kKindSeparator) return name;
    const int lcid = r.kind == kKindSystem ? state.threadLcid : groupLocale(state);
    return name + u'(' + platform::AbbreviatedLanguageName(lcid) + u')';
  }

  if (r.kind == kKindSeparator) return {};
  QString suffix;
  // Version codes 0 and 2 give only the number, e.g. "WIN CP-1251"; System, RTF and Unicode get no
  // suffix here.
  if (versionCode == 0 || versionCode == 2) {
    if (r.kind == kKindOther) {
      if (!builtIn) suffix = cpSuffix(r.codePage);
    } else if (r.kind != kKindSystem && r.kind != kKindRtf && r.kind != kKindUnicode) {
      suffix = cpSuffix(r.codePage);
    }
  } else {
    switch (r.kind) {
      case kKindSystem:
        // Row 0 is described by the thread's ANSI code page. InitEncodingTable stores that same
        // value in the row.
        suffix = SystemCodePageName(state.threadAnsiCodePage) + cpSuffix(state.threadAnsiCodePage);
        break;
      case kKindRtf: suffix = QStringLiteral("(Rich Text Format)"); break;
      case kKindUtf7:
      case kKindUtf8: suffix = cpSuffix(r.codePage); break;
      case kKindUnicode: break;
      case kKindOther:
        suffix = SystemCodePageName(r.codePage);
        if (!builtIn) suffix += cpSuffix(r.codePage);
        break;
      default: suffix = SystemCodePageName(r.codePage) + cpSuffix(r.codePage); break;
    }
  }
  return name + u' ' + suffix;
}

QString EncodingShortcutLabel(const EncodingState& state, int row) {
  static const char16_t kKeys[] = u"`1234?567890-";  // by row; '?' marks the separator
  // kKeys is indexed by row, so only rows 0-12 can have keys. The '?' at index 5 is never reached,
  // because the separator returns first. For example, row 7 gives "   [Ctrl+6]".
  if (row < 0 || row > 12 || row == kRowSeparator) return {};
  if (state.currentGroup == -1 && row > kRowSeparator) return {};
  return QStringLiteral("   [Ctrl+") + QChar(kKeys[row]) + u']';
}

}  // namespace tvx::encodings
