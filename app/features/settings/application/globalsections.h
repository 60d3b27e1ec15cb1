// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta::app {
class AppScope;
class PermissionsStatusProvider;
}

namespace orvanta::app::settings {

/// The permissions section: the three rows from permissionsStatusProvider while shown
/// (it asks when shown and on refresh), and "Open System Settings".
class PermissionsSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    /// The failure text, empty without one.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    /// Rows in kind order: maps of kind, icon, title, description, granted.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    explicit PermissionsSectionModel(QObject *parent = nullptr);
    PermissionsSectionModel(AppScope &scope, QObject *parent = nullptr);

    bool loading() const;
    QString errorText() const;
    QVariantList rows() const;

    /// Asks the host again.
    Q_INVOKABLE void refresh();
    /// Opens the desktop's settings for the row's permission (0, 1 or 2).
    Q_INVOKABLE void openSystemSettings(int kind);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> open(int kind);
    AppScope &m_scope;
    PermissionsStatusProvider &m_provider;
    std::shared_ptr<void> m_watch;
};

/// The shortcuts section's rows: every descriptor with label, keys, lock and description.
class ShortcutsSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// Maps of label, keys, locked, description.
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
public:
    using QObject::QObject;
    QVariantList rows() const;
};

/// The about section: version, build information, the licence text and the credits. The
/// version and the licence are read once per run.
class AboutSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// Version + "+" + build number.
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString identifier READ identifier CONSTANT)
    Q_PROPERTY(QStringList buildInfo READ buildInfo CONSTANT)
    Q_PROPERTY(bool licenseLoading READ licenseLoading NOTIFY licenseChanged)
    Q_PROPERTY(QString licenseText READ licenseText NOTIFY licenseChanged)
    /// "Couldn't load license: …", or empty.
    Q_PROPERTY(QString licenseError READ licenseError NOTIFY licenseChanged)
    /// "• library — licence" lines.
    Q_PROPERTY(QStringList credits READ credits CONSTANT)
public:
    explicit AboutSectionModel(QObject *parent = nullptr);

    static QString version();
    static QString identifier();
    static QStringList buildInfo();
    bool licenseLoading() const;
    QString licenseText() const;
    QString licenseError() const;
    static QStringList credits();

Q_SIGNALS:
    void licenseChanged();

private:
    QCoro::Task<> loadLicense();
};

} // namespace orvanta::app::settings
