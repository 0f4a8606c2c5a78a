#include "securerandom.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>

QString SecureRandom::hex(int bytes) const
{
    QByteArray data(std::max(bytes, 16), Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(data.data()),
                                          data.size() / int(sizeof(quint32)));
    // fillRange fills whole words; the remainder comes one word at a time.
    for (int i = data.size() / int(sizeof(quint32)) * int(sizeof(quint32)); i < data.size(); ++i)
        data[i] = char(QRandomGenerator::system()->generate() & 0xff);
    return QString::fromLatin1(data.toHex());
}
