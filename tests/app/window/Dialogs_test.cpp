// Dialogs the main window opens follow its scale step, as the window does.

#include "support/FormFixture.h"

#include <QAction>
#include <QDialog>

namespace {

class WindowDialogsTest : public FormFixture {};

TEST_F(WindowDialogsTest, AboutBoxIsScaledByTheWindowsStep) {
    TMainForm& f = Form();
    struct Seen {
        QSize size;
        qreal fontSize = 0;
    };
    // Each call triggers the About action; the answerer records the box's size and point size,
    // then accepts it so that trigger() returns with the values filled in.
    const auto open = [&f] {
        Seen seen;
        ModalAnswerer answer([&seen](QWidget* box) {
            seen.size = box->size();
            seen.fontSize = box->font().pointSizeF();
            static_cast<QDialog*>(box)->accept();
        });
        f.AboutAction->trigger();
        return seen;
    };
    f.SetScale(100);
    const Seen normal = open();
    f.SetScale(60);
    const Seen scaled = open();
    ASSERT_GT(normal.fontSize, 0);
    // At step 60 the font should grow by 100/60: a 9 pt About font would be expected near 15 pt,
    // within 0.6.
    EXPECT_NEAR(scaled.fontSize, normal.fontSize * 100 / 60, 0.6);
    // The box must grow too, by more than 1.3 times: 400 px wide at step 100 needs over 520 at
    // step 60.
    EXPECT_GT(scaled.size.width(), normal.size.width() * 13 / 10);
    EXPECT_GT(scaled.size.height(), normal.size.height() * 13 / 10);
}

} // namespace
