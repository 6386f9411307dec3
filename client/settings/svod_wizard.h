#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace vexo::data {
class TfDM;
}

namespace vexo::settings {

// What the wizard makes: a consolidation of chosen members, or a plain
// territory (no members).
enum class WizardMode { Consolidation, Territory };

// The creation wizard without its window: the free member codes, the
// composition in the order the members were chosen, and "Создать".
class SvodWizard {
public:
    // What A3 (222 characters) holds.
    static constexpr int kMaxMembers = 55;

    struct Member {
        QString code;  // KODIF.C as stored
        QString name;
    };
    enum class Result { Created, Refused, Failed };

    SvodWizard(data::TfDM& dm, WizardMode mode) : dm_(dm), mode_(mode) {}

    WizardMode mode() const { return mode_; }

    // "0001" … "9999" without the codes in use: every C and the last four
    // characters of every A, both compared without surrounding blanks (a C
    // "0006 " or an A "000006" takes "0006").
    static QStringList freeCodes(const QStringList& cValues, const QStringList& aValues);
    // Reads the codifier whole through qLpu and offers its free codes, the
    // first one chosen.
    void loadFreeCodes();
    const QStringList& codes() const { return codes_; }
    int chosen() const { return chosen_; }
    QString chosenCode() const { return codes_.value(chosen_); }
    void choose(int index) { chosen_ = index; }

    // The members in the order they were chosen.
    void setMembers(std::vector<Member> members) { members_ = std::move(members); }
    const std::vector<Member>& members() const { return members_; }
    QString composition() const;
    // "Состав свода: " and the members' names.
    QString compositionText() const;

    // "Создать": refuses (AppError) without a free code, in consolidation
    // mode without members, with more than 55 members or a member code not
    // of four characters; asks before an empty name (No: Refused); appends
    // and commits the record, tells the user, and chooses the next free code.
    // A failed post is told as such and gives Failed.
    Result create(const QString& name, QWidget* parent = nullptr);

private:
    data::TfDM& dm_;
    WizardMode mode_;
    QStringList codes_;
    int chosen_ = -1;
    std::vector<Member> members_;
};

}  // namespace vexo::settings
