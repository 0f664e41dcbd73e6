// The Qt view's texts, fonts, windows, scaling and media: Latin-1 texts and locale paths shown
// right, the form font that a larger desktop font cannot grow, windows freed at unload, the layout
// at 1.5x and 2x, and the program's animation and sound through Qt Multimedia.
#include <sys/wait.h>

#include <QFontInfo>
#include <QKeyEvent>

#ifdef TESSARY_FORMS_MEDIA
#include <QSoundEffect>
#endif

#include "view_fixture.h"

namespace {

using namespace view_test;

TEST_F(FormsQtView, TextsAreLatin1AndPathsTheLocales) {
  // The literal is split after \xDF because a hex escape keeps reading hex digits, so "\xDFe"
  // would be read as one escape and the "e" would be lost.
  form.label->SetCaption("Gr\xF6\xDF" "e:");
  EXPECT_EQ(Widget<QLabel>(form.label)->text(), QString::fromUtf8("Größe:"));
  auto* line = Widget<QLineEdit>(form.text);
  QTest::mouseClick(line, Qt::LeftButton);
  for (QChar ch : QString::fromUtf8("ü€é")) {  // keys of a German or French keyboard layout
    // Each Latin-1 character is sent with its upper-case code point as the key code, so ü (0xFC)
    // is sent as 0xDC; € (0x20AC) has no such key and goes as Key_unknown, but its text still
    // carries the character.
    int key = ch.unicode() < 0x100 ? static_cast<int>(ch.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(line, &press);
  }
  EXPECT_EQ(form.text->text(), "\xFC\xE9") << "a character Latin-1 lacks is not typed";
  // The widget drops the € as well, so the text shown and the model's bytes stay the same text.
  EXPECT_EQ(line->text(), QString::fromUtf8("üé"));
  QApplication::clipboard()->setText(QString::fromUtf8("a€ß"));
  // The paste lands at the end of the line, and the € is dropped just as it is when typed: "a€ß"
  // arrives as "a" and 0xDF.
  QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form.text->text(), "\xFC\xE9" "a\xDF");

  // File names in the locale's encoding (UTF-8 bytes here).
  std::string picture = dir + "/bild-\xC3\xBC.png";
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  // The path's UTF-8 bytes are decoded for Qt, so the file on disk has exactly the bytes that
  // SetPicture is given.
  ASSERT_TRUE(image.save(QString::fromUtf8(picture.c_str())));
  form.image->SetPicture(picture);
  EXPECT_FALSE(Widget<QLabel>(form.image)->pixmap().isNull());
  std::string animation = dir + "/suche-\xC3\xBC.avi";
  // Four bytes are not a playable animation, so the label falls back to showing the file name,
  // decoded from the locale's UTF-8.
  std::ofstream(animation) << "RIFF";
  form.animation->Open(animation);
  EXPECT_EQ(Widget<QLabel>(form.animation)->text(), QString::fromUtf8("suche-ü.avi"));
  form.animation->Close();
  unlink(picture.c_str());
  unlink(animation.c_str());
}

TEST_F(FormsQtView, FormFontStaysUnderALargerDesktopFont) {
  QFont desktop = QApplication::font();
  QFont large = desktop;
  large.setPointSize(20);
  // The larger font is set before Unload and Show, so the window and its widgets are built anew
  // while it applies.
  QApplication::setFont(large);
  form.Unload();
  form.Show();
  for (forms::Control* c : {static_cast<forms::Control*>(form.label), static_cast<forms::Control*>(form.check),
                            static_cast<forms::Control*>(form.ok), static_cast<forms::Control*>(form.memo)}) {
    QFont font = view.WidgetOf(*c)->font();
    EXPECT_EQ(font.pixelSize(), 12) << c->name();
  }
  EXPECT_EQ(view.WidgetOf(*form.label)->font().family(), large.family()) << "the desktop's family";
  // The application font is shared by every later test in the process, so it is put back.
  QApplication::setFont(desktop);
}

TEST_F(FormsQtView, WindowOfAnUnloadedFormIsFreedAtOnce) {
  QPointer<QWidget> window = view.WindowOf(form);
  QPointer<QWidget> box = view.WidgetOf(*form.text);
  form.Unload();
  // A plain Unload deletes the window and its widgets at once, and a QPointer turns null when its
  // widget is destroyed.
  EXPECT_TRUE(window.isNull()) << "not kept until the program ends";
  EXPECT_TRUE(box.isNull());
  form.Show();
  window = view.WindowOf(form);
  form.cancel->On(Event::kClick, [this] { form.Unload(); });
  QTest::mouseClick(view.WidgetOf(*form.cancel), Qt::LeftButton);
  // The model counts as unloaded as soon as the handler returns, even though the window still
  // exists.
  EXPECT_FALSE(form.loaded());
  app.DoEvents();
  EXPECT_TRUE(window.isNull()) << "unloaded from a click: freed at the loop's next pass";
}

// Runs the scaled cases in programs of their own: Qt reads the scale factor once, at start.
int RunScaled(const char* factor) {
  pid_t child = fork();
  if (child == 0) {
    // The child carries FORMS_SCALED_CHILD so its own run of the layout test returns before
    // forking again.
    setenv("QT_SCALE_FACTOR", factor, 1);
    setenv("FORMS_SCALED_CHILD", "1", 1);
    // The child re-executes this same binary and runs only the layout test; _exit(127) is reached
    // only if execl fails.
    execl("/proc/self/exe", "forms_qt_view_test", "--gtest_filter=FormsQtView.LayoutStaysSharpAndInProportion",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The child's gtest exit code is returned, 0 when it passed; a child killed by a signal gives
  // 128.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST_F(FormsQtView, LayoutStaysSharpAndInProportion) {
  QWidget* window = view.WindowOf(form);
  // Without QT_SCALE_FACTOR the ratio is 1, so the size expected below is 600x420.
  double factor = window->devicePixelRatioF();
  const char* env = std::getenv("QT_SCALE_FACTOR");
  if (env) {
    EXPECT_DOUBLE_EQ(factor, std::atof(env));
  }
  // Geometry stays in the form's own pixels; Qt scales it with the screen.
  EXPECT_EQ(view.WidgetOf(*form.text)->geometry(), QRect(120, 22, 130, 24));
  EXPECT_EQ(view.WidgetOf(*form.label)->font().pixelSize(), 12);
  QFontMetrics metrics(view.WidgetOf(*form.label)->font());
  EXPECT_LE(metrics.height(), 20) << "the form font fits its 20-pixel label at every scale";
  QPixmap shot = window->grab();
  EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), factor) << "drawn at the screen's density, not enlarged";
  // At 1.5 the grab is qRound(900) x qRound(630), and at 2 it is 1200x840.
  EXPECT_EQ(shot.size(), QSize(qRound(600 * factor), qRound(420 * factor)));
  mkdir(FORMS_SCREENSHOT_DIR, 0755);
  QString name = QStringLiteral(FORMS_SCREENSHOT_DIR "/forms_sample@%1x.png").arg(factor);
  EXPECT_TRUE(shot.save(name));
  if (std::getenv("FORMS_SCALED_CHILD")) return;
  EXPECT_EQ(RunScaled("1.5"), 0) << "at 1.5x";
  EXPECT_EQ(RunScaled("2"), 0) << "at 2x";
  QImage double_size(QStringLiteral(FORMS_SCREENSHOT_DIR "/forms_sample@2x.png"));
  // The parent checks the file that the 2x child saved, which shows it was written at the full
  // density.
  EXPECT_EQ(double_size.size(), QSize(1200, 840));
}

#ifdef TESSARY_FORMS_MEDIA

TEST_F(FormsQtView, TheProgramsAnimationPlays) {
  auto* label = Widget<QLabel>(form.animation);
  // The form's starting animation is one Qt cannot play, so no frame should ever appear; the 300
  // ms wait leaves time for one to arrive if it did.
  EXPECT_EQ(label->text(), "\u25B6 searchcard.avi") << "a file Qt cannot play shows its name";
  QTest::qWait(300);
  EXPECT_TRUE(label->pixmap().isNull());

  ASSERT_TRUE(form.animation->Open(FORMS_MEDIA_DIR "/searchcard.avi"));
  form.animation->Play();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !label->pixmap().isNull(); }, 5000)) << "no frame shown";
  QImage first = label->pixmap().toImage();
  // A second frame that differs from the first shows that playback goes on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->pixmap().toImage() != first; }, 3000)) << "it does not move";
  // The magnifier's ring is dark on the light background somewhere in the picture.
  QImage frame = label->pixmap().toImage();
  int dark = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) dark += qGray(frame.pixel(x, y)) < 90;
  EXPECT_GT(dark, 50);
  mkdir(FORMS_SCREENSHOT_DIR, 0755);
  EXPECT_TRUE(view.SaveScreenshot(form, FORMS_SCREENSHOT_DIR "/forms_animation.png"));
  // Hidden, it stops taking frames; shown again, it goes on.
  form.animation->SetVisible(false);
  // The first wait lets any frame already on its way land before the image is compared.
  QTest::qWait(150);
  QImage hidden = label->pixmap().toImage();
  QTest::qWait(300);
  EXPECT_EQ(label->pixmap().toImage(), hidden) << "no frames while hidden";
  form.animation->SetVisible(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->pixmap().toImage() != hidden; }, 3000));
  form.animation->Stop();
  // A missing file resets the label to its placeholder text and clears the last frame.
  form.animation->Open(dir + "/missing.avi");
  EXPECT_EQ(label->text(), "(animation)");
  EXPECT_TRUE(label->pixmap().isNull());
}

TEST_F(FormsQtView, TheSoundPlaysOrFailsQuietly) {
  form.audio->file_name = FORMS_MEDIA_DIR "/tovrel.wav";
  form.audio->Command("Open");
  form.audio->Command("Play");
  // The effect is looked up by its object name among the window's children.
  auto* effect = view.WindowOf(form)->findChild<QSoundEffect*>("Audio");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->source(), QUrl::fromLocalFile(FORMS_MEDIA_DIR "/tovrel.wav"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return effect->status() != QSoundEffect::Loading; }, 5000));
  EXPECT_EQ(effect->status(), QSoundEffect::Ready) << "the sound decodes (heard where there is a device)";

  // A file that is no sound: an error of the effect, the program goes on.
  form.audio->Command("Close");
  // Close removes the effect, so the next Open creates a new one.
  EXPECT_EQ(view.WindowOf(form)->findChild<QSoundEffect*>("Audio"), nullptr);
  std::string text = dir + "/tovrel.dll";
  std::ofstream(text) << "This is a text, not a sound; it is long enough to have a header.\n";
  form.audio->file_name = text;
  form.audio->Command("Open");
  form.audio->Command("Play");
  effect = view.WindowOf(form)->findChild<QSoundEffect*>("Audio");
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return effect->status() != QSoundEffect::Loading; }, 5000));
  // A file that does not decode ends as the Error status, with no exception, and the form can
  // still be unloaded afterwards.
  EXPECT_EQ(effect->status(), QSoundEffect::Error);
  form.Unload();
  EXPECT_FALSE(form.loaded());
  unlink(text.c_str());
}

#endif

}  // namespace
