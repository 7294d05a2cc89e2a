#include "components/GrpCodes.h"

#include <array>

namespace {

const std::array<QString, 4>& CodeAlphabets() {
  static const std::array<QString, 4> codes = {QStringLiteral("123456789F"), QStringLiteral("123456789abcdefgF"),
                                               QStringLiteral("123456789abcdefghijklmnopqrstuvwxyzF"),
                                               QString::fromUtf8("1234567890abcdefghijklmnopqrstuvwxyz()+-"
                                                                 "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖF")};
  return codes;
}

// The 79-group label alphabet carries a full-width blank after "分" that is
// never used.
const std::array<QString, 4>& LabelAlphabets() {
  static const std::array<QString, 4> labels = {
      QString::fromUtf8("１２３４５６７８９分"), QString::fromUtf8("１２３４５６７８９ＡＢＣＤＥＦＧ分"),
      QString::fromUtf8("１２３４５６７８９ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ分"),
      QString::fromUtf8("１２３４５６７８９０ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ（）＋－"
                        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ分　")};
  return labels;
}

int ValidKind(int kind) { return kind >= 0 && kind <= 3 ? kind : 0; }

}  // namespace

int GrpCountOf(int kind) {
  static constexpr std::array<int, 4> counts = {10, 17, 36, 79};
  return counts[static_cast<size_t>(ValidKind(kind))];
}

const QString& GrpCodeAlphabet(int kind) { return CodeAlphabets()[static_cast<size_t>(ValidKind(kind))]; }

QString GrpLabel(int no, bool withTitle, int kind) {
  if (no < 1 || no > 79) return QString();
  const QString& labels = LabelAlphabets()[static_cast<size_t>(ValidKind(kind))];
  const QString label = no <= labels.size() ? labels.mid(no - 1, 1) : QString();
  if (!withTitle) return label;
  if (no == 1) return QStringLiteral("持ち株・注目株");
  // A kind outside 0..3 has no last group of its own.
  if (kind >= 0 && kind <= 3 && no == GrpCountOf(kind)) return QStringLiteral("分足対応");
  if (no == 36) return QStringLiteral("異常銘柄：株価読込とスクリーニングなし");
  return QStringLiteral("グループ[%1]").arg(label);
}

QString GrpStrToLabels(const QString& grp, int kind) {
  const QString& codes = GrpCodeAlphabet(kind);
  QString result;
  for (QChar c : grp) {
    const qsizetype at = codes.indexOf(c);
    if (at >= 0) result += GrpLabel(static_cast<int>(at) + 1, false, kind);
  }
  return result;
}

int GrpCharToNo(const QString& ch, int kind) {
  if ((kind != expEx36 && kind != expEx80) || ch.isEmpty()) return 0;
  return static_cast<int>(GrpCodeAlphabet(kind).indexOf(ch, 0, Qt::CaseSensitive)) + 1;
}

QString GrpNoToChar(int no, int kind) {
  const QString& codes = GrpCodeAlphabet(kind);
  if (no < 1 || no > codes.size()) return QString();
  return codes.mid(no - 1, 1).trimmed();
}

bool AnyCharIn(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  for (QChar c : a)
    if (b.contains(c)) return true;
  return false;
}

bool AllCharsIn(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  for (QChar c : b)
    if (!a.contains(c)) return false;
  return true;
}

bool IsDefaultGrpTitle(const QString& title, int no) { return title == GrpLabel(no, true, expEx80); }
