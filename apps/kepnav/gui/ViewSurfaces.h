// The two surfaces the 3D view draws on, as children that fill it and let every mouse event
// through to it: one with OpenGL (the view's frame through the GL renderer), one in software (the
// same frame through the software renderer, with a note that says why there is no OpenGL).
#pragma once

#include "GlFunctions.h"
#include "GlViewRenderer.h"
#include "SoftwareViewRenderer.h"
#include "ViewFrame.h"

#include <QOpenGLWidget>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace kepnav::gui {

using FrameSource = std::function<ViewFrame()>;

class GlSurface : public QOpenGLWidget {
  Q_OBJECT

 public:
  GlSurface(FrameSource frame, QWidget* parent);
  ~GlSurface() override;
  const GlViewRenderer* Renderer() const { return _renderer.get(); }

 signals:
  /// The context could not be made or the shaders not built: the view draws in software.
  void Failed(const QString& why);

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  FrameSource _frame;
  GlFunctions _functions;
  std::unique_ptr<GlViewRenderer> _renderer;  // null until the context is there
};

class SoftwareSurface : public QWidget {
  Q_OBJECT

 public:
  SoftwareSurface(FrameSource frame, QString note, QWidget* parent);
  /// The frame drawn, without the note.
  QImage Picture();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FrameSource _frame;
  QString _note;
  SoftwareViewRenderer _renderer;
};

/// Whether an OpenGL 3.3 core context can be made here; why not in `why`.
bool OpenGLAvailable(QString& why);
/// The frame's pixels in software, as a picture.
QImage SoftwarePicture(SoftwareViewRenderer& renderer, const ViewFrame& frame);

}  // namespace kepnav::gui
