/*
 * Writes a particle emitter's settings as an XML property list. pListText() turns each setting
 * into a pair of key and finished value element, collects the pairs in a list and joins them
 * between a fixed header and footer. The small helpers choose the element type, so a value's
 * spelling is settled before the document is put together. saveAsPList() builds that text and
 * hands it to TundoFileUtils for writing.
 */
#include "particleitem.h"

#include "tundofileutils.h"

namespace {

// %g keeps six significant digits and drops trailing zeros, and asprintf() ignores the locale, so
// the decimal mark stays a point: 0.50 gives 0.5, 1234567 gives 1.23457e+06.
QString real(double value)
{
    return QStringLiteral("<real>%1</real>").arg(QString::asprintf("%g", value));
}

// Puts a whole number into a real element without going through %g, so large values keep all their
// digits: 1234567 stays 1234567.
QString integerInReal(int value) { return QStringLiteral("<real>%1</real>").arg(value); }

QString integer(int value) { return QStringLiteral("<integer>%1</integer>").arg(value); }

// An empty text still yields an element, so its key is not left without a value.
QString string(const QString &text)
{
    // Readers of the file expect XML: a name with markup characters must not break it.
    return QStringLiteral("<string>%1</string>").arg(text.toHtmlEscaped());
}

// Splits a colour into four entries holding fractions, where 1 is full strength. The suffix is
// joined to the name, so startColor gives startColorAlpha and so on; an alpha of 128 out of 255 is
// written as 0.501961.
void addColor(QList<QPair<QString, QString>> &entries, const QString &name, const QColor &color)
{
    entries.append({ name + QLatin1String("Alpha"), real(color.alphaF()) });
    entries.append({ name + QLatin1String("Blue"), real(color.blueF()) });
    entries.append({ name + QLatin1String("Green"), real(color.greenF()) });
    entries.append({ name + QLatin1String("Red"), real(color.redF()) });
}

} // namespace

QString ParticleItem::pListText() const
{
    // A list keeps the order of insertion, which here follows the keys in ASCII order: capitals
    // sort before small letters, so radialAccelVariance precedes radialAcceleration. A new key
    // needs its sorted place to keep this.
    QList<QPair<QString, QString>> entries;
    entries.append({ QStringLiteral("angle"), real(m_angle) });
    entries.append({ QStringLiteral("angleVariance"), real(m_angleVariance) });
    entries.append({ QStringLiteral("blendFuncDestination"), integer(m_blendFuncDestination) });
    entries.append({ QStringLiteral("blendFuncSource"), integer(m_blendFuncSource) });
    entries.append({ QStringLiteral("duration"), real(m_duration) });
    // The type and the particle count are whole numbers in real elements, whereas the two blend
    // factors above are integer elements.
    entries.append({ QStringLiteral("emitterType"), integerInReal(m_emitterType) });
    addColor(entries, QStringLiteral("finishColor"), m_finishColor);
    addColor(entries, QStringLiteral("finishColorVariance"), m_finishColorVariance);
    entries.append({ QStringLiteral("finishParticleSize"), real(m_finishParticleSize) });
    entries.append(
        { QStringLiteral("finishParticleSizeVariance"), real(m_finishParticleSizeVariance) });
    entries.append({ QStringLiteral("gravityx"), real(m_gravity.x()) });
    entries.append({ QStringLiteral("gravityy"), real(m_gravity.y()) });
    entries.append({ QStringLiteral("maxParticles"), integerInReal(m_maxParticles) });
    entries.append({ QStringLiteral("maxRadius"), real(m_maxRadius) });
    entries.append({ QStringLiteral("maxRadiusVariance"), real(m_maxRadiusVariance) });
    entries.append({ QStringLiteral("minRadius"), real(m_minRadius) });
    entries.append({ QStringLiteral("minRadiusVariance"), real(m_minRadiusVariance) });
    entries.append({ QStringLiteral("particleLifespan"), real(m_particleLifespan) });
    entries.append(
        { QStringLiteral("particleLifespanVariance"), real(m_particleLifespanVariance) });
    entries.append({ QStringLiteral("radialAccelVariance"), real(m_radialAccelVariance) });
    entries.append({ QStringLiteral("radialAcceleration"), real(m_radialAcceleration) });
    entries.append({ QStringLiteral("rotatePerSecond"), real(m_rotatePerSecond) });
    entries.append({ QStringLiteral("rotatePerSecondVariance"), real(m_rotatePerSecondVariance) });
    // Tools reading these files take the variance from the emitter itself, so it stays 0.
    entries.append({ QStringLiteral("sourcePositionVariancex"), integerInReal(0) });
    entries.append({ QStringLiteral("sourcePositionVariancey"), integerInReal(0) });
    entries.append({ QStringLiteral("sourcePositionx"), real(x()) });
    entries.append({ QStringLiteral("sourcePositiony"), real(y()) });
    entries.append({ QStringLiteral("speed"), real(m_speed) });
    entries.append({ QStringLiteral("speedVariance"), real(m_speedVariance) });
    addColor(entries, QStringLiteral("startColor"), m_startColor);
    addColor(entries, QStringLiteral("startColorVariance"), m_startColorVariance);
    entries.append({ QStringLiteral("startParticleSize"), real(m_startParticleSize) });
    entries.append(
        { QStringLiteral("startParticleSizeVariance"), real(m_startParticleSizeVariance) });
    entries.append({ QStringLiteral("tangentialAccelVariance"), real(m_tangentialAccelVariance) });
    entries.append({ QStringLiteral("tangentialAcceleration"), real(m_tangentialAcceleration) });
    // An empty URL bypasses the path helper and gives an empty name.
    const QString texture = m_textureFileName.isEmpty()
        ? QString()
        : TundoFileUtils().cropPathAndKeepFilename(m_textureFileName.toString());
    entries.append({ QStringLiteral("textureFileName"), string(texture) });
    entries.append({ QStringLiteral("textureImageData"), string(QString()) });

    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                  "<plist version=\"1.0\">\n"
                                  "<dict>\n");
    // In a property list's dict each key must be directly followed by its value, so a pair is
    // written as one unit. Keys go in unescaped because they are built from literals without
    // markup characters.
    for (const auto &entry : std::as_const(entries)) {
        text += QLatin1String("<key>") + entry.first + QLatin1String("</key>\n");
        text += entry.second + QLatin1Char('\n');
    }
    text += QLatin1String("</dict>\n</plist>\n");
    return text;
}

void ParticleItem::saveAsPList(const QUrl &file)
{
    TundoFileUtils().writeFile(file.toString(), pListText());
}
