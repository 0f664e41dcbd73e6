// Media of the Qt view: animations play in their widget and audio controls sound, through Qt
// Multimedia when the build found it (TESSARY_FORMS_MEDIA). Its FFmpeg back end plays the
// program's animation (an AVI file of PNG frames, decoded to RGBA) and its PCM sound with what
// Debian installs with Qt Multimedia itself. A missing or unplayable file leaves the animation showing its file's name;
// without a sound device a sound is simply not heard. Nothing here blocks the model's loop.
#include <QLabel>

#include "view_impl.h"

#ifdef TESSARY_FORMS_MEDIA
#include <QMediaPlayer>
#include <QPainter>
#include <QPixmap>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#endif

namespace tessary::forms {

#ifndef TESSARY_FORMS_MEDIA

void PrepareMedia() {}
void QtView::Impl::Animate(Animation&, QWidget*) {}
void QtView::Impl::Sound(Audio&) {}

#else

void PrepareMedia() {
  // Debian's GStreamer back end needs plugin packages that a desktop may lack; FFmpeg's decoders
  // come with Qt Multimedia. A choice made in the environment stays.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

namespace {

// A decoded frame as an image: planar YUV 4:2:0 (what the back end makes of the animation) and
// 32-bit RGB layouts; a null image for other layouts. Converted here because Qt's own conversion
// needs a graphics back end that an offscreen or remote display may not have.
QImage FrameImage(const QVideoFrame& source) {
  QVideoFrame frame(source);
  if (!frame.map(QVideoFrame::ReadOnly)) return {};
  const int w = frame.width(), h = frame.height();
  QImage image;
  switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P: {
      image = QImage(w, h, QImage::Format_RGB32);
      const uchar* ys = frame.bits(0);
      const uchar* us = frame.bits(1);
      const uchar* vs = frame.bits(2);
      for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* yr = ys + y * frame.bytesPerLine(0);
        const uchar* ur = us + (y / 2) * frame.bytesPerLine(1);
        const uchar* vr = vs + (y / 2) * frame.bytesPerLine(2);
        for (int x = 0; x < w; ++x) {
          int c = (yr[x] - 16) * 298, d = ur[x / 2] - 128, e = vr[x / 2] - 128;
          out[x] = qRgb(std::clamp((c + 409 * e + 128) >> 8, 0, 255),
                        std::clamp((c - 100 * d - 208 * e + 128) >> 8, 0, 255),
                        std::clamp((c + 516 * d + 128) >> 8, 0, 255));
        }
      }
      break;
    }
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRX8888:
      image = QImage(frame.bits(0), w, h, frame.bytesPerLine(0), QImage::Format_RGB32).copy();
      break;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
      image = QImage(frame.bits(0), w, h, frame.bytesPerLine(0), QImage::Format_RGBX8888).copy();
      break;
    default:
      break;
  }
  frame.unmap();
  return image;
}

// The player of one animation widget, its child: it dies with the widget.
class AnimationPlayer : public QObject {
 public:
  explicit AnimationPlayer(QLabel* label) : QObject(label), label_(label) {
    setObjectName(QStringLiteral("animation player"));
    player_.setVideoSink(&sink_);
    player_.setLoops(QMediaPlayer::Infinite);
    // Frames come from the back end's thread: shown in the window's.
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
      QImage image = FrameImage(frame);
      if (image.isNull()) return;
      last_ = image;
      Show();
    });
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString&) {
      failed_ = true;
      last_ = QImage();
      label_->setPixmap(QPixmap());
      label_->setText(text_);
    });
  }

  // Plays `path` while `playing`; `text` is what the widget shows without frames.
  void Set(const QString& path, bool playing, const QString& text) {
    text_ = text;
    if (path != path_) {
      path_ = path;
      failed_ = false;
      last_ = QImage();
      player_.setSource(QUrl::fromLocalFile(path));
    }
    if (playing && !failed_) player_.play();
    else if (!playing) player_.pause();  // the frame it stopped on stays
    Show();
  }
  bool failed() const { return failed_; }
  bool showing() const { return !last_.isNull(); }

 private:
  // The last frame, fitted into the widget at its full pixel density (sharp under scaling).
  void Show() {
    if (last_.isNull()) return;
    qreal ratio = label_->devicePixelRatioF();
    QSize room = label_->contentsRect().size() * ratio;
    QPixmap pixmap = QPixmap::fromImage(last_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    label_->setPixmap(pixmap);
  }

  QLabel* label_;
  QMediaPlayer player_;
  QVideoSink sink_;
  QString path_, text_;
  QImage last_;
  bool failed_ = false;
};

}  // namespace

void QtView::Impl::Animate(Animation& animation, QWidget* widget) {
  auto* label = qobject_cast<QLabel*>(widget);
  if (!label) return;
  auto* player = label->findChild<AnimationPlayer*>(QString(), Qt::FindDirectChildrenOnly);
  if (animation.file().empty()) {
    delete player;
    return;
  }
  // Frames are decoded only while a person can see them (a hidden page or frame pauses it).
  bool run = animation.playing() && label->isVisible();
  if (!player && !run) return;
  if (!player) player = new AnimationPlayer(label);
  player->Set(FromPath(animation.file()), run, label->text());
}

void QtView::Impl::Sound(Audio& audio) {
  // The sound belongs to its form's window and goes with it.
  auto win = windows.find(&audio.form());
  if (win == windows.end() || !win->second) return;
  QString name = Latin1(audio.name());
  auto* effect = win->second->findChild<QSoundEffect*>(name, Qt::FindDirectChildrenOnly);
  if (!audio.open()) {
    delete effect;
    return;
  }
  QUrl source = QUrl::fromLocalFile(FromPath(audio.file_name));
  if (effect && effect->source() != source) {
    delete effect;
    effect = nullptr;
  }
  if (!effect) {
    effect = new QSoundEffect(win->second);
    effect->setObjectName(name);
    effect->setSource(source);
  }
  if (audio.playing()) effect->play();
  else effect->stop();
}

#endif

}  // namespace tessary::forms

#ifdef TESSARY_FORMS_MEDIA
// Under the leak checker: the FFmpeg back end keeps a few bytes of its own options for good.
extern "C" const char* __lsan_default_suppressions() { return "leak:libavutil.so\n"; }
#endif
