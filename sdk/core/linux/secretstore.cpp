/*
 * Saves, reads and deletes text values in the desktop's secret service through libsecret's
 * blocking calls. Each operation builds the same four attributes (organisation, domain,
 * application, identifier) and passes them with one schema, so an entry is found again only when
 * all four match. GLib results are held in smart pointers or turned into QString messages, which
 * releases them on every path out.
 */
#include "secretstore.h"

#include <QCoreApplication>

// glib's headers use "signals" as a member name, which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <memory>

namespace {

// The schema name takes part in matching, because SECRET_SCHEMA_NONE does not switch that off:
// changing it would cut off entries already stored. The null name ends the attribute list.
const SecretSchema *keychainSchema()
{
    static const SecretSchema schema = {
        "org.sarvo.Keychain",
        SECRET_SCHEMA_NONE,
        {
            { "organization", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "domain", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "application", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "identifier", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

struct HashTableDeleter
{
    void operator()(GHashTable *table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableDeleter>;

struct ValueDeleter
{
    void operator()(SecretValue *value) const { secret_value_unref(value); }
};

// Takes ownership of the error, which is freed here and must not be used afterwards. A null error
// gives a null string, so callers may pass one unchecked.
QString takeError(GError *error)
{
    if (!error)
        return QString();
    const QString message = QString::fromUtf8(error->message);
    g_error_free(error);
    return message;
}

} // namespace

SecretStore::SecretStore()
    : SecretStore(QCoreApplication::organizationName(), QCoreApplication::organizationDomain(),
                  QCoreApplication::applicationName())
{ }

SecretStore::SecretStore(const QString &organization, const QString &domain,
                         const QString &application)
    : m_organization(organization)
    , m_domain(domain)
    , m_application(application)
{ }

namespace {

Attributes attributesFor(const QString &organization, const QString &domain,
                         const QString &application, const QString &identifier)
{
    // The table frees its keys and values with g_free, so both go in as g_strdup copies; the UTF-8
    // temporary behind constData() is gone once the insert statement ends.
    Attributes attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    const auto insert = [&attributes](const char *key, const QString &value) {
        g_hash_table_insert(attributes.get(), g_strdup(key), g_strdup(value.toUtf8().constData()));
    };
    insert("organization", organization);
    insert("domain", domain);
    insert("application", application);
    insert("identifier", identifier);
    return attributes;
}

} // namespace

bool SecretStore::store(const QString &identifier, const QString &value,
                        QString *errorMessage) const
{
    const Attributes attributes
        = attributesFor(m_organization, m_domain, m_application, identifier);
    // The label is for display and plays no part in lookups: "Notes: token", or just "token" when
    // the application name is empty.
    const QString label
        = m_application.isEmpty() ? identifier : m_application + QStringLiteral(": ") + identifier;
    // Stored as bytes rather than a C string so that values holding NUL come back whole.
    const QByteArray bytes = value.toUtf8();
    std::unique_ptr<SecretValue, ValueDeleter> secret(
        secret_value_new(bytes.constData(), bytes.size(), "text/plain"));
    GError *error = nullptr;
    const gboolean stored = secret_password_storev_binary_sync(
        keychainSchema(), attributes.get(), SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
        secret.get(), nullptr, &error);
    if (stored && !error)
        return true;
    // A failure without a GError still gets a message. When the caller wants none, takeError()
    // runs only to free the error.
    if (errorMessage)
        *errorMessage = error ? takeError(error) : QStringLiteral("the item was not stored");
    else
        takeError(error);
    return false;
}

bool SecretStore::lookup(const QString &identifier, QString *value, QString *errorMessage) const
{
    const Attributes attributes
        = attributesFor(m_organization, m_domain, m_application, identifier);
    GError *error = nullptr;
    std::unique_ptr<SecretValue, ValueDeleter> secret(
        secret_password_lookupv_binary_sync(keychainSchema(), attributes.get(), nullptr, &error));
    if (error) {
        const QString message = takeError(error);
        if (errorMessage)
            *errorMessage = message;
        return false;
    }
    // No error and no secret means that the entry does not exist: the call still succeeds and
    // leaves a null string in value.
    if (value) {
        value->clear();
        if (secret) {
            gsize length = 0;
            const gchar *data = secret_value_get(secret.get(), &length);
            *value = QString::fromUtf8(data, static_cast<qsizetype>(length));
        }
    }
    return true;
}

bool SecretStore::remove(const QString &identifier, QString *errorMessage) const
{
    const Attributes attributes
        = attributesFor(m_organization, m_domain, m_application, identifier);
    GError *error = nullptr;
    // The returned flag, false when nothing matched, is ignored so that removing a missing entry
    // succeeds; only an error counts as failure.
    secret_password_clearv_sync(keychainSchema(), attributes.get(), nullptr, &error);
    if (!error)
        return true;
    const QString message = takeError(error);
    if (errorMessage)
        *errorMessage = message;
    return false;
}
