#pragma once

#include "exchange/tf_choice_tbl.h"

#include <QApplication>
#include <QPushButton>

#include <functional>

namespace vexo::test {

// The table chooser shown without waiting, worked by `drive` when it is set,
// and closed with "Закрыть" unless it closed itself.
inline std::function<void(exchange::TFChoiceTbl&)> chooserDrivenBy(
    const std::function<void(exchange::TFChoiceTbl&)>& drive) {
    return [&drive](exchange::TFChoiceTbl& chooser) {
        chooser.show();
        QApplication::processEvents();
        if (drive) drive(chooser);
        if (chooser.isVisible()) chooser.btnClose->click();
    };
}

}  // namespace vexo::test
