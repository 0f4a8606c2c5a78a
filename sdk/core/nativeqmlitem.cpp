#include "nativeqmlitem.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFramebufferObjectFormat>
#include <QOpenGLFunctions>
#include <QTouchEvent>

NativeQmlItem::Renderer::Renderer(const NativeQmlItem *item)
    : m_item(item)
    , m_shown(item->m_shown)
{ }

NativeQmlItem::Renderer::~Renderer() = default;

void NativeQmlItem::Renderer::render()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (context) {
        QOpenGLFunctions *gl = context->functions();
        gl->glClearColor(0, 0, 0, 0);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The native view may change at any time without the scene knowing: keep drawing while
    // the item is shown. Showing it again asks for a frame, which starts the loop anew.
    if (m_shown->load())
        update();
}

QOpenGLFramebufferObject *NativeQmlItem::Renderer::createFramebufferObject(const QSize &size)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    return new QOpenGLFramebufferObject(size, format);
}

NativeQmlItem::NativeQmlItem(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
}

NativeQmlItem::~NativeQmlItem() = default;

void NativeQmlItem::componentComplete()
{
    QQuickFramebufferObject::componentComplete();
    // Desktop platforms have no native view to attach here.
    init();
}

void NativeQmlItem::touchEvent(QTouchEvent *event) { event->accept(); }

QSGNode *NativeQmlItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *data)
{
    return QQuickFramebufferObject::updatePaintNode(node, data);
}

QQuickFramebufferObject::Renderer *NativeQmlItem::createRenderer() const
{
    return new Renderer(this);
}

void NativeQmlItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemVisibleHasChanged) {
        m_shown->store(value.boolValue);
        if (value.boolValue)
            update();
    }
    QQuickFramebufferObject::itemChange(change, value);
}

void NativeQmlItem::init() { }
