/*
 * Splits a composition string into fixed-length member codes and builds the one-line "Состав
 * свода" text from the members' names. The names come from a caller-given lookup or from a
 * codifier dataset matched on C.
 */
#include "composition_text.h"

#include "data/dataset.h"

namespace vexo::settings {

QStringList compositionMembers(const QString& a3) {
    const QString text = a3.trimmed();
    QStringList out;
    // The text is trimmed, then cut into kMemberCodeLength pieces: "00010002" gives "0001" and
    // "0002", while "00010" gives "0001" and a short "0".
    for (qsizetype i = 0; i < text.size(); i += kMemberCodeLength) out << text.mid(i, kMemberCodeLength);
    return out;
}

QString compositionText(const QString& a3, const std::function<QString(const QString&)>& nameOf) {
    QString text = QStringLiteral("Состав свода: ");
    QString names;
    for (const QString& code : compositionMembers(a3)) {
        const QString name = nameOf(code);
        if (name.isNull()) continue;
        names += name.trimmed() + QStringLiteral("; ");
    }
    // The final "; " becomes ".": "A; B; " turns into "A; B.". When no names are found, only the
    // prefix is returned.
    if (!names.isEmpty()) names.replace(names.size() - 2, 2, QStringLiteral("."));
    return text + names;
}

QString compositionText(const QString& a3, const data::Dataset& codifier, bool fullNames) {
    const QString field = fullNames ? QStringLiteral("B1") : QStringLiteral("B");
    return compositionText(a3, [&](const QString& code) {
        const QVariant v = codifier.lookup(QStringLiteral("C"), code, field);
        // A null lookup result becomes a null QString, so that member is left out.
        return v.isNull() ? QString() : v.toString();
    });
}

}  // namespace vexo::settings
