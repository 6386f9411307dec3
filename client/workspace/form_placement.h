#pragma once

#include <QByteArray>

class QWidget;

namespace vexo::workspace {

// What the main window remembers between runs in the form-placement store.
struct MainPlacement {
    static constexpr int kMinWidth = 750;
    static constexpr int kMinHeight = 500;
    static constexpr int kUpperMin = 30;
    static constexpr int kUpperMax = 450;

    QByteArray geometry;
    int upperHeight = 250;
    bool periodOnly = true;
    bool showTerritory = true;      // check mark of "&Показать"
    bool showToolbar = true;        // check mark of "Панель у&правления"
    bool toolbarVisible = true;
    bool showStatusBar = true;      // check mark of "&Строка состояния"
    bool statusBarVisible = true;
    bool compactBarVisible = false;

    static MainPlacement load();
    void save() const;
};

// A window's place and size kept between runs under `key` ("TfLog/geometry").
void restoreWindowGeometry(QWidget& window, const char* key);
void saveWindowGeometry(const QWidget& window, const char* key);

}  // namespace vexo::workspace
