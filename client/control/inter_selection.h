#pragma once

#include "condition_ranges.h"

#include <QString>

#include <optional>
#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::control {

// The range of the inter-form control, "00000005-00000012"; nullopt when
// either side is not a number.
std::optional<ConditionRange> parseConditionRange(const QString& mask);
// The conditions of a range that POKAZ holds, ascending.
std::vector<long long> interFormConditions(data::TfDM& dm, const ConditionRange& range);

// The inter-year selection: a form of up to three digits, a cross-section of
// up to two; both padded with zeros when given.
struct InterYearSelection {
    QString form;     // "" or three digits
    QString section;  // "" or two digits; only with a form

    static InterYearSelection of(const QString& form, const QString& section);
    // "(по всем формам)", "(по форме 012)", "(по форме 012, разрез 03)"
    QString label() const;
    // The query of the marked conditions.
    QString sql() const;
};
// The conditions the selection marks, ascending.
std::vector<long long> interYearConditions(data::TfDM& dm, const InterYearSelection& selection);

}  // namespace vexo::control
