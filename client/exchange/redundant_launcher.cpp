/*
 * Lets the redundant-records menu item open TfUnnecRec modally. N43Click first saves three things:
 * the commit-on-post setting of tblYear, whether lpu is filtered, and tblYear's current record. It
 * then turns off data events, commit on post and the LPU filter. A local Restore object's
 * destructor puts all of these back, selects the main window's data again and returns to the saved
 * record. The destructor runs whether the window closes normally or the call leaves by an
 * exception.
 */
#include "redundant_launcher.h"

#include "data/data_module.h"
#include "tf_unnec_rec.h"
#include "ui/cursor_guard.h"
#include "workspace/tf_main.h"

#include <memory>

namespace vexo::exchange {

RedundantLauncher& RedundantLauncher::install(workspace::TfMain& main) {
    // The constructor parents the object to the main window, so Qt deletes it with the window;
    // callers only keep the reference.
    return *new RedundantLauncher(main);  // owned by the main window
}

RedundantLauncher::RedundantLauncher(workspace::TfMain& main) : QObject(&main), main_(main) {
    setObjectName("RedundantLauncher");
    // The default shows the window modally; setShowModal replaces this.
    showModal_ = [](TfUnnecRec& window) { window.exec(); };
    main.setMenuHandler(workspace::MenuItem::RedundantRecords, [this] { N43Click(); });
}

void RedundantLauncher::N43Click() {
    // When pending edits cannot be settled, nothing is changed and no window opens.
    if (!main_.settleEditsForWindow()) return;
    data::TfDM& dm = main_.dataModule();
    // Everything the window changes around it, given back on every way out.
    struct Restore {
        workspace::TfMain& main;
        bool commitOnPost;
        bool lpuFiltered;
        int row;
        // The restoring runs through main.guarded, as the opening does, and also during stack
        // unwinding.
        ~Restore() {
            main.guarded([this] {
                data::TfDM& dm = main.dataModule();
                main.setDataEventsEnabled(true);
                if (dm.tblYear) dm.tblYear->setCommitOnPost(commitOnPost);
                dm.setLpuFiltered(lpuFiltered);
                main.selectData();
                // Deletions may have shrunk the dataset, so the saved record is clamped: saved
                // record 40 with 30 records left moves to 29.
                if (dm.tblYear && dm.tblYear->isOpen() && row >= 0)
                    dm.tblYear->moveTo(std::min(row, dm.tblYear->recordCount() - 1));
            });
        }
    } restore{main_, dm.tblYear && dm.tblYear->commitOnPost(), dm.lpu && dm.lpu->isFiltered(),
              dm.tblYear && dm.tblYear->isOpen() ? dm.tblYear->recNo() : -1};
    // The restore initializer read the settings before this block changes them; swapping the two
    // would save the changed values.
    main_.guarded([&] {
        main_.setDataEventsEnabled(false);
        if (dm.tblYear) dm.tblYear->setCommitOnPost(false);
        dm.setLpuFiltered(false);
        std::unique_ptr<TfUnnecRec> window;
        {
            // The hourglass lasts only while the window is built and is gone before the modal loop
            // starts.
            ui::HourglassCursor hourglass;
            window = std::make_unique<TfUnnecRec>(main_, &main_);
        }
        showModal_(*window);
    });
}

}  // namespace vexo::exchange
