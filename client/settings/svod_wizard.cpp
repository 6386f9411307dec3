/*
 * Works out the free member codes from the whole codifier, builds a consolidation's composition
 * from its members, and creates the record. freeCodes depends only on its inputs; loadFreeCodes
 * feeds it every C and A read through qLpu and chooses the first free code. create checks the
 * chosen code and, for a consolidation, the members, then asks about an empty name, and finally
 * appends and posts one row to lpu. On success the used code leaves the list and the next free
 * code is chosen.
 */
#include "svod_wizard.h"

#include "composition_text.h"
#include "data/data_module.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"

#include <QSet>

namespace vexo::settings {

namespace {

const QString kNoFreeCode = QStringLiteral(
    "Отсутствуют свободные коды в справочнике территорий либо произошел сбой в программе! Для решения проблемы "
    "обратитесь к разработчику.");
const QString kNoMembers = QStringLiteral("Выберите территории, которые будут входить в свод!");

}  // namespace

// Example with four-character codes: a C " 0003" and an A "000017" mark "0003" and "0017" as used,
// so the result begins "0001", "0002", "0004".
QStringList SvodWizard::freeCodes(const QStringList& cValues, const QStringList& aValues) {
    QSet<QString> used;
    for (const QString& c : cValues) used.insert(c.trimmed());
    for (const QString& a : aValues) used.insert(a.trimmed().right(kMemberCodeLength));
    QStringList free;
    for (int n = 1; n <= 9999; ++n) {
        // Zero-padded to the code length, so n = 7 gives "0007".
        const QString code = QStringLiteral("%1").arg(n, kMemberCodeLength, 10, QLatin1Char('0'));
        if (!used.contains(code)) free << code;
    }
    return free;
}

void SvodWizard::loadFreeCodes() {
    data::Dataset& all = *dm_.qLpu;
    // Reads every codifier row, not only the rows lpu shows, so no code already in use is offered.
    all.setSelectSql(QStringLiteral("select * from kodif"));
    all.open();
    QStringList c, a;
    const int fc = all.fieldIndex("C"), fa = all.fieldIndex("A");
    for (int row = 0; row < all.recordCount(); ++row) {
        c << all.valueAt(row, fc).toString();
        a << all.valueAt(row, fa).toString();
    }
    codes_ = freeCodes(c, a);
    // The index is -1 when every code is taken, and create then refuses with kNoFreeCode.
    chosen_ = codes_.isEmpty() ? -1 : 0;
}

QString SvodWizard::composition() const {
    QString out;
    // The trimmed codes are joined without a separator, so "0003" and "0017" give "00030017";
    // create requires four characters each, which gives every member a fixed slot.
    for (const Member& m : members_) out += m.code.trimmed();
    return out;
}

QString SvodWizard::compositionText() const {
    // Each code taken from the composition is matched against the trimmed member codes; a code
    // with no match gets an empty name.
    return settings::compositionText(composition(), [this](const QString& code) {
        for (const Member& m : members_)
            if (m.code.trimmed() == code) return m.name;
        return QString();
    });
}

SvodWizard::Result SvodWizard::create(const QString& name, QWidget* parent) {
    // choose() accepts any index, so both ends are checked here.
    if (chosen_ < 0 || chosen_ >= codes_.size()) throw AppError(kNoFreeCode);
    const bool consolidation = mode_ == WizardMode::Consolidation;
    if (consolidation) {
        // An empty composition, from no members or only blank codes, is refused.
        if (composition().size() < kMemberCodeLength) throw AppError(kNoMembers);
        // At four characters each, 55 members make 220 characters, which fits in A3's 222.
        if (members_.size() > static_cast<size_t>(kMaxMembers))
            throw AppError(QStringLiteral("В свод можно включить не более %1 территорий; выбрано %2.")
                               .arg(kMaxMembers)
                               .arg(members_.size()));
        // A shorter or longer code would shift every code after it.
        for (const Member& m : members_)
            if (m.code.trimmed().size() != kMemberCodeLength)
                throw AppError(QStringLiteral("Код «%1» территории «%2» состоит не из четырех знаков: такую "
                                              "территорию нельзя включить в свод.")
                                   .arg(m.code.trimmed(), m.name.trimmed()));
    }
    // The question comes only after every check has passed; any answer but Yes returns Refused
    // with nothing written.
    if (name.trimmed().isEmpty() &&
        ui::messageBox({QStringLiteral("Оставить поле \"Название\" пустым?"), ui::kCaptionQuestion,
                        ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No},
                       parent) != ui::Answer::Yes)
        return Result::Refused;

    const QString code = codes_[chosen_];
    // An empty name is still a text, never null: B and B1 are required.
    const QString stored = name.isNull() ? QStringLiteral("") : name;
    data::Dataset& lpu = *dm_.lpu;
    try {
        lpu.append();
        // A is the code prefixed with "00", so "0017" gives "000017"; freeCodes reads its last
        // four characters back as taken.
        lpu.setValue("A", QStringLiteral("00") + code);
        lpu.setValue("B", stored);
        lpu.setValue("B1", stored);
        lpu.setValue("C", code);
        // A plain territory stores an empty composition.
        lpu.setValue("A3", consolidation ? composition() : QStringLiteral(""));
        // RAION takes the code's first two characters, so "0017" gives "00".
        lpu.setValue("RAION", code.left(2));
        lpu.post();
    } catch (...) {
        // A record still being inserted is cancelled so lpu does not stay in insert mode; any
        // exception ends here as Failed.
        if (lpu.state() == data::DatasetState::Insert) lpu.cancel();
        ui::messageBox({consolidation ? QStringLiteral("Ошибка при создании свода! Для решения проблемы обратитесь "
                                                      "к разработчику.")
                                     : QStringLiteral("Ошибка при добавлении территории! Для решения проблемы "
                                                      "обратитесь к разработчику."),
                        ui::kCaptionError, ui::Icon::Error},
                       parent);
        return Result::Failed;
    }
    codes_.removeAt(chosen_);
    // After the removal, chosen_ already points at the next free code; past the end it moves to
    // the first code, or to -1 when none are left.
    if (chosen_ >= codes_.size()) chosen_ = codes_.isEmpty() ? -1 : 0;
    ui::messageBox({consolidation ? QStringLiteral("Свод создан.") : QStringLiteral("Территория добавлена."),
                    ui::kCaptionMessage, ui::Icon::Information},
                   parent);
    return Result::Created;
}

}  // namespace vexo::settings
