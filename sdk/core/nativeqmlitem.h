#pragma once

#include <QQuickFramebufferObject>

#include <atomic>
#include <memory>

// Base of items that host a view of the platform's own UI toolkit. The platform view is
// composited by the platform itself; the item keeps its place in the scene free by drawing
// nothing but transparent frames, and takes touches away from the items below it so that
// they reach the native view. Mouse events pass on.
class NativeQmlItem : public QQuickFramebufferObject
{
    Q_OBJECT

public:
    // Runs on the scene graph's render thread, with the item's scene graph context current.
    class Renderer : public QQuickFramebufferObject::Renderer
    {
    public:
        explicit Renderer(const NativeQmlItem *item);
        ~Renderer() override;

        void render() override;
        QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;

    protected:
        const NativeQmlItem *item() const { return m_item; }

    private:
        const NativeQmlItem *m_item;
        // Shared with the item, which may go away on the GUI thread while this still draws.
        const std::shared_ptr<const std::atomic<bool>> m_shown;
    };

    explicit NativeQmlItem(QQuickItem *parent = nullptr);
    ~NativeQmlItem() override;

    void componentComplete() override;

protected:
    void touchEvent(QTouchEvent *event) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    QQuickFramebufferObject::Renderer *createRenderer() const override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    // Called once the item is complete, after the platform view was attached.
    virtual void init();

private:
    // Whether frames are wanted: the scene graph would otherwise go on drawing a hidden item.
    const std::shared_ptr<std::atomic<bool>> m_shown = std::make_shared<std::atomic<bool>>(true);
};
