/*
 * Puts the view's frame on the screen through OpenGL or in software. A trial context tells
 * beforehand whether OpenGL will do, and if not, why. The OpenGL surface loads its functions and
 * builds its renderer once its context exists, then asks the frame source for a fresh frame at
 * each paint; if the setup fails it reports the reason by a signal and paints nothing. The
 * software surface draws the same kind of frame into a picture and writes the reason beneath it.
 */
#include "ViewSurfaces.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>
#include <QTimer>

#include <utility>

namespace kepnav::gui {
namespace {

QSurfaceFormat ViewFormat() {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(4);  // smooth edges where the context offers it
  return format;
}

}  // namespace

bool OpenGLAvailable(QString& why) {
  // Any non-empty value of the variable forces the software view, before a context is tried.
  if (!qEnvironmentVariableIsEmpty("KEPNAV_SOFTWARE_VIEW")) {
    why = QObject::tr("KEPNAV_SOFTWARE_VIEW asks for the software view");
    return false;
  }
  QOpenGLContext context;
  context.setFormat(ViewFormat());
  if (!context.create()) {
    why = QObject::tr("no OpenGL context can be made on the \"%1\" display")
              .arg(QGuiApplication::platformName());
    return false;
  }
  const QSurfaceFormat made = context.format();
  // Creation can succeed with an older version than was asked for, so what was really made is
  // checked.
  if (made.version() < qMakePair(3, 3)) {
    why = QObject::tr("the OpenGL here is %1.%2; the view needs 3.3")
              .arg(made.majorVersion())
              .arg(made.minorVersion());
    return false;
  }
  return true;
}

QImage SoftwarePicture(SoftwareViewRenderer& renderer, const ViewFrame& frame) {
  std::vector<std::uint32_t> pixels = renderer.Draw(frame);
  QImage image(frame.width, frame.height, QImage::Format_RGB32);
  // Copied row by row to the address the image gives for each line, which assumes nothing about
  // how the image lays out its rows.
  for (int y = 0; y < frame.height; ++y)
    std::copy_n(pixels.data() + static_cast<std::size_t>(y) * frame.width, frame.width,
                reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  return image;
}

GlSurface::GlSurface(FrameSource frame, QWidget* parent)
    : QOpenGLWidget(parent), _frame(std::move(frame)) {
  // The format has to be set before the widget makes its context, hence here.
  setFormat(ViewFormat());
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The renderer's OpenGL objects can only be freed while their context is current, so this happens
// before the members are destroyed.
GlSurface::~GlSurface() {
  if (_renderer && context()) {
    makeCurrent();
    _renderer->Release();
    doneCurrent();
  }
}

void GlSurface::initializeGL() {
  QOpenGLContext* gl = context();
  std::string missing;
  const bool loaded = gl && _functions.Load(
                                [gl](const char* name) {
                                  return reinterpret_cast<void*>(gl->getProcAddress(name));
                                },
                                &missing);
  QString why;
  if (!loaded) {
    why = tr("the OpenGL here lacks %1").arg(QString::fromStdString(missing));
  } else {
    _renderer = std::make_unique<GlViewRenderer>(_functions);
    std::string error;
    if (!_renderer->Initialise(error)) {
      // Dropping the renderer makes paintGL return at once until the surface is replaced.
      _renderer.reset();
      why = QString::fromStdString(error);
    }
  }
  // Told after the paint that is running, so that the view can take this surface away.
  if (!why.isEmpty()) QTimer::singleShot(0, this, [this, why] { emit Failed(why); });
}

void GlSurface::paintGL() {
  if (!_renderer) return;
  ViewFrame frame = _frame();
  // OpenGL draws in device pixels: a widget of 100 x 50 at a ratio of 1.5 needs a frame of 150 x
  // 75.
  const qreal ratio = devicePixelRatioF();
  frame.width = static_cast<int>(width() * ratio);
  frame.height = static_cast<int>(height() * ratio);
  _renderer->Draw(frame);
}

SoftwareSurface::SoftwareSurface(FrameSource frame, QString note, QWidget* parent)
    : QWidget(parent), _frame(std::move(frame)), _note(std::move(note)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Qt then leaves out erasing the background before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage SoftwareSurface::Picture() { return SoftwarePicture(_renderer, _frame()); }

void SoftwareSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture());
  // The person should know why the view is slower and plainer than it might be.
  painter.setPen(QColor(110, 110, 110));
  painter.drawText(rect().adjusted(8, 6, -8, -6), Qt::AlignLeft | Qt::AlignBottom,
                   tr("Drawn in software: %1.").arg(_note));
}

}  // namespace kepnav::gui
