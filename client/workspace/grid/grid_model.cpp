/*
 * Presents dataset rows through a configured list of grid columns, adding number formatting, cell
 * colours, alignment and list editing on top of DatasetModel. Most methods index columns_ and,
 * past its end, fall back to the base model or refuse, so setGridColumns comes first. A list
 * column shows one field but reads and writes its key field, with choices taken from the list's
 * open source dataset. Errors thrown while writing are reported here, not passed back to the view.
 */
#include "grid_model.h"

#include "data/dataset.h"
#include "grid_errors.h"
#include "number_format.h"

#include <ibase.h>

namespace vexo::grid {

namespace {

bool isExactNumber(const fb::Column* c) {
    return c && (c->sqlType == SQL_SHORT || c->sqlType == SQL_LONG || c->sqlType == SQL_INT64);
}

bool isText(const fb::Column* c) { return c && (c->sqlType == SQL_TEXT || c->sqlType == SQL_VARYING); }

}  // namespace

GridModel::GridModel(data::Dataset* dataset, QObject* parent) : data::DatasetModel(dataset, parent) {}

void GridModel::setGridColumns(const QVector<GridColumn>& columns) {
    // Fields and titles go to the base in grid-column order, so grid column i is model column i
    // and columns_ can be indexed by the model's column.
    columns_ = columns;
    QStringList fields, titles;
    for (const GridColumn& c : columns_) {
        fields << c.field;
        titles << c.title;
    }
    setColumns(fields, titles);
}

void GridModel::setGridReadOnly(bool on) {
    // No signal when unchanged; otherwise every cell is reported changed so views ask again for
    // flags and data. An empty model sends nothing, since index(0, 0) would be invalid.
    if (readOnly_ == on) return;
    readOnly_ = on;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::setColorProvider(ColorProvider provider) {
    colorProvider_ = std::move(provider);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int GridModel::fieldScale(int column) const {
    const fb::Column* c = dataset() ? dataset()->column(fieldOfColumn(column)) : nullptr;
    // Firebird keeps decimals as a negative scale, e.g. -2 for two decimals; negating gives 2, and
    // an integer field gives 0.
    return isExactNumber(c) ? -c->scale : -1;
}

int GridModel::textLength(int column) const {
    const fb::Column* c = dataset() ? dataset()->column(fieldOfColumn(column)) : nullptr;
    return isText(c) ? c->length : 0;
}

bool GridModel::isNumberColumn(int column) const {
    // Declared decimals (0 or more) or an exact-number field both count; data() uses this to
    // right-align the column.
    return column >= 0 && column < columns_.size() && (columns_[column].decimals >= 0 || fieldScale(column) >= 0);
}

std::optional<NumberEntry> GridModel::numberEntry(int column) const {
    const fb::Column* c = dataset() ? dataset()->column(fieldOfColumn(column)) : nullptr;
    if (!isExactNumber(c) || column < 0 || column >= columns_.size()) return std::nullopt;
    return grid::numberEntry(c->sqlType, -c->scale, columns_[column].decimals);
}

bool GridModel::keyWritable(int column) const {
    const ListSource& list = columns_.at(column).list;
    if (!list.isSet() || !dataset()) return false;
    return dataset()->isWritable(dataset()->fieldIndex(list.keyField));
}

QList<GridModel::Choice> GridModel::choices(int column) const {
    QList<Choice> out;
    if (column < 0 || column >= columns_.size()) return out;
    const ListSource& list = columns_[column].list;
    // Empty when there is no list, its source is closed, or the source lacks the name or key
    // field.
    if (!list.isSet() || !list.source->isOpen()) return out;
    const int shown = list.source->fieldIndex(list.sourceResult);
    const int key = list.source->fieldIndex(list.sourceKey);
    if (shown < 0 || key < 0) return out;
    out.reserve(list.source->recordCount());
    for (int row = 0; row < list.source->recordCount(); ++row)
        out << Choice{list.source->valueAt(row, shown).toString().trimmed(), list.source->valueAt(row, key)};
    return out;
}

bool GridModel::step(const QModelIndex& index, int delta) {
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int column = index.column();
    // List column: finds the cell's key among the choices by comparing trimmed text, then moves
    // delta entries along, clamped to the ends.
    if (columns_.at(column).list.isSet()) {
        const QList<Choice> all = choices(column);
        if (all.isEmpty()) return false;
        const QString current = data(index, Qt::EditRole).toString().trimmed();
        int at = -1;
        for (int i = 0; i < all.size() && at < 0; ++i)
            if (all[i].second.toString().trimmed() == current) at = i;
        // Up goes on to the next entry, as a spin box counts up.
        const int next = at < 0 ? 0 : std::clamp(at + delta, 0, static_cast<int>(all.size()) - 1);
        // Example: three choices, current at index 2, delta +1: the clamp keeps 2, which equals
        // at, so nothing is written. A value not found among the choices jumps to the first one
        // whatever the delta.
        if (next == at) return false;
        return setData(index, all[next].second, Qt::EditRole);
    }
    const int scale = fieldScale(column);
    if (scale < 0) return false;
    const QVariant v = dataset()->valueAt(index.row(), fieldOfColumn(column));
    fb::Numeric n{0, scale};
    // A null value starts from zero at the field's scale; a value that is not a Numeric is taken
    // as a whole number with no decimals.
    if (v.userType() == qMetaTypeId<fb::Numeric>()) n = v.value<fb::Numeric>();
    else if (!v.isNull()) n = fb::Numeric{v.toLongLong(), 0};
    fb::Numeric one{1, 0}, oneScaled;
    // The step is one whole unit rescaled to n's scale; if rescaling fails the value is left
    // alone.
    if (!one.rescaled(n.scale, oneScaled)) return false;
    n.units += delta * oneScaled.units;
    return setData(index, QVariant::fromValue(n), Qt::EditRole);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columns_.size()) return data::DatasetModel::data(index, role);
    const GridColumn& column = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            if (column.decimals >= 0 && dataset())
                return formatNumber(dataset()->valueAt(index.row(), fieldOfColumn(index.column())), column.decimals);
            return data::DatasetModel::data(index, role);
        case Qt::EditRole:
            // A list column edits by key: the editor gets the key field's value, not the shown
            // name. A missing key field gives an invalid value.
            if (column.list.isSet() && dataset()) {
                const int key = dataset()->fieldIndex(column.list.keyField);
                return key < 0 ? QVariant() : dataset()->valueAt(index.row(), key);
            }
            return data::DatasetModel::data(index, role);
        case Qt::BackgroundRole: {
            // The provider wins when it returns a valid colour; otherwise the column's own colour,
            // otherwise no background.
            if (colorProvider_) {
                const QColor c = colorProvider_(index.column(), index.row());
                if (c.isValid()) return c;
            }
            return column.color.isValid() ? QVariant(column.color) : QVariant();
        }
        case Qt::TextAlignmentRole:
            if (isNumberColumn(index.column())) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            // Painting asks for many roles a cell; only the above read the row.
            return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !dataset() || index.column() >= columns_.size()) return false;
    const GridColumn& column = columns_[index.column()];
    // Called from inside the view's editor handling: failures are reported here.
    try {
        if (column.list.isSet()) {
            // setValue takes no row, so the row is made the dataset's current record first and the
            // key is written there.
            if (!keyWritable(index.column())) return false;
            dataset()->moveTo(index.row());
            dataset()->setValue(column.list.keyField, value);
            return true;
        }
        return data::DatasetModel::setData(index, value, role);
    } catch (const data::SilentAbort&) {
        return false;
    } catch (...) {
        reportError(std::current_exception());
        return false;
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = data::DatasetModel::flags(index);
    if (!index.isValid() || index.column() >= columns_.size()) return f;
    const GridColumn& column = columns_[index.column()];
    // Read-only, of the whole grid or of the column, is checked first and overrides the list rule
    // below.
    if (readOnly_ || column.readOnly) return f & ~Qt::ItemIsEditable;
    // A list column becomes editable through its key field even when the base model gives its
    // shown field no edit flag.
    if (column.list.isSet() && keyWritable(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace vexo::grid
