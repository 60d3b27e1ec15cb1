// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvanta::app {
class AppScope;
}

namespace orvanta::app::settings {

class SettingsFormNotifier;
class SettingsSelectedWorkspaceIdNotifier;
class ValidationErrorsProvider;

/// The workspace, appearance and recording tabs: the selected workspace as the working
/// copy holds it, and every edit of it.
class WorkspaceSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The selection names a workspace of the working copy.
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    /// The first validation message of each field, or empty.
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(QString frameRateError READ frameRateError NOTIFY changed)
    Q_PROPERTY(QString namingError READ namingError NOTIFY changed)
    /// The storage folder's path, empty without one.
    Q_PROPERTY(QString storagePath READ storagePath NOTIFY changed)
    /// The selected workspace is the working copy's active one (preview applies).
    Q_PROPERTY(bool isActive READ isActive NOTIFY changed)
    /// Preset cards in registry order: maps of key, label, effective, customBadge, accessibleName.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
    Q_PROPERTY(int hueShift READ hueShift NOTIFY changed)
    Q_PROPERTY(QString hueLabel READ hueLabel NOTIFY changed)
    /// 0 low, 1 standard, 2 high.
    Q_PROPERTY(int quality READ quality NOTIFY changed)
    Q_PROPERTY(QString qualityEstimate READ qualityEstimate NOTIFY changed)
    /// The frame rate segment shown selected: 24 or 30.
    Q_PROPERTY(int frameRate READ frameRate NOTIFY changed)
    Q_PROPERTY(bool audioSidecar READ audioSidecar NOTIFY changed)
    /// The output folder override's path, empty without one.
    Q_PROPERTY(QString outputPath READ outputPath NOTIFY changed)
    /// "Workspace default: " + the storage folder (or "—").
    Q_PROPERTY(QString outputDefaultText READ outputDefaultText NOTIFY changed)
    Q_PROPERTY(QStringList namingPatterns READ namingPatterns CONSTANT)
    Q_PROPERTY(QString namingPattern READ namingPattern NOTIFY changed)
    Q_PROPERTY(QString namingPreview READ namingPreview NOTIFY changed)
    /// The logo copy's path, empty without a logo.
    Q_PROPERTY(QString logoPath READ logoPath NOTIFY changed)
    /// The logo placeholder's letter.
    Q_PROPERTY(QString logoPlaceholder READ logoPlaceholder NOTIFY changed)
public:
    explicit WorkspaceSettingsModel(QObject *parent = nullptr);
    WorkspaceSettingsModel(AppScope &scope, QObject *parent = nullptr);

    bool exists() const { return m_workspace.has_value(); }
    QString workspaceId() const;
    QString name() const;
    QString nameError() const;
    QString frameRateError() const;
    QString namingError() const;
    QString storagePath() const;
    bool isActive() const;
    QVariantList presets() const;
    int hueShift() const;
    QString hueLabel() const;
    int quality() const;
    QString qualityEstimate() const;
    int frameRate() const;
    bool audioSidecar() const;
    QString outputPath() const;
    QString outputDefaultText() const;
    QStringList namingPatterns() const;
    QString namingPattern() const;
    QString namingPreview() const;
    QString logoPath() const;
    QString logoPlaceholder() const;

    Q_INVOKABLE void setName(const QString &text);
    /// Picks a new storage folder.
    Q_INVOKABLE void pickStorageFolder();
    /// A preset card's click: nothing on the effective card; asks first over custom colours.
    Q_INVOKABLE void choosePreset(const QString &key);
    /// Sets the preset override (the replace question's "Replace").
    Q_INVOKABLE void applyPreset(const QString &key);
    /// Stores the slider's value rounded to whole degrees.
    Q_INVOKABLE void setHueShift(qreal degrees);
    /// The slider's text for a value.
    Q_INVOKABLE QString hueLabelFor(qreal degrees) const;
    Q_INVOKABLE void setQuality(int index);
    Q_INVOKABLE void setFrameRate(int fps);
    Q_INVOKABLE void setAudioSidecar(bool on);
    Q_INVOKABLE void pickOutputFolder();
    Q_INVOKABLE void resetOutputFolder();
    Q_INVOKABLE void setNamingPattern(const QString &pattern);
    Q_INVOKABLE void pickLogo();
    Q_INVOKABLE void removeLogo();

Q_SIGNALS:
    void changed();
    /// The view asks "Replace custom theme?" and calls applyPreset(key) on "Replace".
    void replaceCustomThemeAsked(const QString &key, const QString &text);

private:
    void refresh();
    void edit(const std::function<Workspace(const Workspace &)> &change);
    void editPolicy(const std::function<RecordingPolicy(const RecordingPolicy &)> &change);
    QCoro::Task<> pickFolder(bool output);
    QCoro::Task<> pickLogoTask();

    AppScope &m_scope;
    SettingsFormNotifier &m_form;
    SettingsSelectedWorkspaceIdNotifier &m_selection;
    ValidationErrorsProvider &m_errors;
    std::optional<Workspace> m_workspace;
};

} // namespace orvanta::app::settings
