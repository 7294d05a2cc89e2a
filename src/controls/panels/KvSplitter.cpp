#include "controls/panels/KvSplitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>

namespace {

class TKvSplitterHandle : public QSplitterHandle {
 public:
  TKvSplitterHandle(Qt::Orientation o, TKvSplitter* parent) : QSplitterHandle(o, parent), Owner(parent) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QSplitterHandle::mouseReleaseEvent(e);
    if (Owner->OnMouseUp) Owner->OnMouseUp(Owner);
  }

 private:
  TKvSplitter* Owner;
};

}  // namespace

TKvSplitter::TKvSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

QSplitterHandle* TKvSplitter::createHandle() { return new TKvSplitterHandle(orientation(), this); }
