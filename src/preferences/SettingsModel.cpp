/*
 * Moves a settings window's options into the dialog's values and back again. LoadSettingsValues
 * copies the SetupState into SettingsValues, turning the wrap mode and the two OpenLastPos bits
 * into booleans and the history length into text. ApplySettingsValues walks the values in a fixed
 * order and, through Writer, updates SetupState and writes a key only where a value differs. Write
 * failures collect in failures as catalog messages. The returned ApplyOutcome tells the caller
 * whether links or languages changed and which locales are ticked.
 */
#include "preferences/SettingsModel.h"

#include "messages/Catalogs.h"
#include "settings/Settings.h"

namespace tvx::preferences {
namespace {

// Flags are stored as "-1" for true and "0" for false; ScanCode below is written as "1" or "0" and
// does not use this.
QString flagText(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

class Writer {
 public:
  Writer(const settings::SettingsFiles& files, QStringList* failures) : files_(files), failures_(failures) {}
  void operator()(const QString& key, const QString& value) {
    QString error;
    // A successful write, or a failure with no list to collect it, ends here; otherwise the
    // catalog text names the file SetupFileFor gives for the key, and the writer's error follows
    // on a new line.
    if (settings::WriteSetupValue(files_, key, value, &error) || !failures_) return;
    failures_->append(messages::CatalogText(14, 10, {settings::SetupFileFor(files_, key)}) + QStringLiteral("\r\n") +
                      error);
  }
  // A flag that differs is taken and written.
  void flag(bool shown, bool& current, const QString& key) {
    if (shown == current) return;
    // Memory takes the new value even if the write below fails, so a failed key is not tried again
    // on the next apply unless the value changes once more.
    current = shown;
    (*this)(key, flagText(shown));
  }
  void text(const QString& shown, QString& current, const QString& key) {
    // QString equality is case-sensitive, so a change of case alone counts as a change and is
    // written.
    if (shown == current) return;
    current = shown;
    (*this)(key, shown);
  }

 private:
  const settings::SettingsFiles& files_;
  QStringList* failures_;
};

}  // namespace

SettingsValues LoadSettingsValues(const settings::SetupState& s, std::vector<encodings::LanguageListItem> languages) {
  SettingsValues v;
  v.isLoadWeb = s.isLoadWeb;
  v.isLoadEdit = s.isLoadEdit;
  v.isAlwaysSave = s.isAlwaysSave;
  v.isSaveBak = s.isSaveBak;
  // Any non-zero wrap mode, 1 or 2, shows as wrapping on.
  v.wrap = s.wrapTextMode != 0;
  v.notHLinks = s.notHLinks;
  v.loadTextAll = s.loadTextAll;
  // Bit value 1 is the last-position box and bit value 2 the no-last-selection box; openLastPos 3
  // ticks both, and higher bits are ignored here.
  v.lastPosition = (s.openLastPos & 1) != 0;
  v.noLastSelection = (s.openLastPos & 2) != 0;
  v.scanCode = s.scanCode;
  v.scanDOSt = s.scanDOSt;
  v.languages = std::move(languages);
  v.ieList = s.ieList;
  v.ieEdit = s.ieEdit;
  v.iePicters = s.iePicters;
  // Kept as text so the user can type anything; it is only parsed and range-checked on apply.
  v.maxLineAudit = QString::number(s.maxLineAudit);
  return v;
}

ApplyOutcome ApplySettingsValues(const SettingsValues& v, settings::SetupState& s, const settings::SettingsFiles& files,
                                 const ApplyContext& context, QStringList* failures) {
  ApplyOutcome out;
  Writer write(files, failures);
  write.flag(v.isLoadWeb, s.isLoadWeb, QStringLiteral("IsLoadWeb"));
  write.flag(v.isLoadEdit, s.isLoadEdit, QStringLiteral("IsLoadEdit"));
  write.flag(v.isAlwaysSave, s.isAlwaysSave, QStringLiteral("IsAlwaysSave"));
  write.flag(v.isSaveBak, s.isSaveBak, QStringLiteral("IsSaveBak"));
  write.flag(v.loadTextAll, s.loadTextAll, QStringLiteral("LoadTextAll"));
  write.flag(v.scanDOSt, s.scanDOSt, QStringLiteral("ScanDOSt"));
  // The old value is saved so the outcome can report whether the links setting changed.
  const bool links = s.notHLinks;
  write.flag(v.notHLinks, s.notHLinks, QStringLiteral("NotHLinks"));
  out.linksChanged = links != s.notHLinks;

  // The two position boxes change the bits in memory; the key is written at close.
  s.openLastPos = (s.openLastPos & ~3) | (v.lastPosition ? 1 : 0) | (v.noLastSelection ? 2 : 0);

  if (v.wrap != (s.wrapTextMode != 0)) {
    // Turning wrapping on gives mode 2 if the document is wrapped right now and 1 otherwise; off
    // gives 0. Only on and off are compared, so a switch between 1 and 2 never happens here.
    s.wrapTextMode = !v.wrap ? 0 : context.documentWrapped ? 2 : 1;
    write(QStringLiteral("WrapTextMode"), QString::number(s.wrapTextMode));
  }
  if (v.scanCode != s.scanCode) {
    s.scanCode = v.scanCode;
    write(QStringLiteral("ScanCode"), v.scanCode ? QStringLiteral("1") : QStringLiteral("0"));
    // A change to the scan flag also stores the document's current encoding number as TextCode.
    write(QStringLiteral("TextCode"), QString::number(context.documentEncoding));
  }

  bool isNumber = false;
  // Blanks around the number are trimmed; toShort fails outside -32768..32767, so "40000" or "abc"
  // leave isNumber false, while "20000" parses and then fails the range test.
  const int length = v.maxLineAudit.trimmed().toShort(&isNumber);
  // An invalid length is dropped silently: nothing is written and nothing is added to failures.
  if (isNumber && length >= 0 && length <= 16000 && length != s.maxLineAudit) {
    s.maxLineAudit = length;
    write(QStringLiteral("MaxLineAudit"), QString::number(length));
  }

  write.text(v.ieList, s.ieList, QStringLiteral("IEList"));
  write.text(v.ieEdit, s.ieEdit, QStringLiteral("IEEdit"));
  write.text(v.iePicters, s.iePicters, QStringLiteral("IEPicters"));

  // Only when the dialog marks the list changed are the ticked lcids gathered and the whole
  // Locales key rewritten; otherwise locales stays empty.
  if (v.languagesChanged) {
    out.languagesChanged = true;
    for (const encodings::LanguageListItem& item : v.languages)
      if (item.checked) out.locales.push_back(item.lcid);
    write(QStringLiteral("Locales"), encodings::LocalesSettingFor(out.locales));
  }
  return out;
}

}  // namespace tvx::preferences
