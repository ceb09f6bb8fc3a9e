// A window that starts a drag of the files named on its command line as soon as a mouse
// button goes down in it, carrying their addresses and, as file managers do, the same
// addresses as text. The file suite drives it with the X pointer, so that the drop reaches the
// box under test from another process through the X server's drag-and-drop protocol.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget
{
public:
    explicit DragSource(QList<QUrl> files)
        : m_files(std::move(files))
    {
        setWindowTitle(QStringLiteral("linesift drag source"));
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *data = new QMimeData;
        data->setUrls(m_files);
        QStringList addresses;
        for (const QUrl &file : m_files)
            addresses.append(file.toString());
        data->setText(addresses.join(u'\n'));
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    }

private:
    const QList<QUrl> m_files;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QList<QUrl> files;
    for (const QString &path : QApplication::arguments().mid(1))
        files.append(QUrl::fromLocalFile(path));
    DragSource source(files);
    source.move(0, 0);
    source.show();
    return QApplication::exec();
}
