#pragma once
// TKvSplitter: the splitter with an event when the mouse is released on a
// handle, after the handle's own handling (the drag has ended).

#include <QSplitter>
#include <functional>

class TKvSplitter : public QSplitter {
  Q_OBJECT

 public:
  explicit TKvSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

  std::function<void(QObject* sender)> OnMouseUp;

 protected:
  QSplitterHandle* createHandle() override;
};
