// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"
#include "features/sidebar/domain/slotform.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvanta::app {

class AppScope;

/// The state and intents of the add and edit sheets: the kind, the picked file and its
/// bookmark, the URL and its check, the title, Save and its progress. One instance per
/// sheet; begin() starts a session, and a session that was closed ignores late answers.
class SlotSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// True for the edit sheet.
    Q_PROPERTY(bool editing READ editing NOTIFY sessionChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sessionChanged)
    /// "markdown", "html" or "url".
    Q_PROPERTY(QString kind READ kind NOTIFY formChanged)
    Q_PROPERTY(bool urlKind READ urlKind NOTIFY formChanged)
    Q_PROPERTY(QString pickedPath READ pickedPath NOTIFY formChanged)
    /// "Choose file…", or the picked file's name.
    Q_PROPERTY(QString fileButtonText READ fileButtonText NOTIFY formChanged)
    Q_PROPERTY(QString urlText READ urlText NOTIFY formChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY formChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY formChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY formChanged)
    Q_PROPERTY(bool picking READ picking NOTIFY formChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY formChanged)
    Q_PROPERTY(int titleMaxLength READ titleMaxLength CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    explicit SlotSheetController(QObject *parent = nullptr);
    explicit SlotSheetController(AppScope &scope, QObject *parent = nullptr);

    bool editing() const { return m_original.has_value(); }
    QString sheetTitle() const;
    QString kind() const { return sourceKindName(m_form.kind); }
    bool urlKind() const { return m_form.kind == SourceKind::url; }
    QString pickedPath() const { return m_form.pickedPath.value_or(QString()); }
    QString fileButtonText() const;
    QString urlText() const { return m_form.urlText; }
    QString titleText() const { return m_form.titleText; }
    QString errorText() const { return m_form.errorText.value_or(QString()); }
    bool saving() const { return m_form.saving; }
    bool picking() const { return m_picking; }
    bool canSave() const { return !m_picking && slotform::canSave(m_form); }
    static int titleMaxLength() { return slotform::kTitleMaxLength; }
    static QVariantMap texts();
    const SlotForm &form() const { return m_form; }

    /// A new add session.
    Q_INVOKABLE void beginAdd();
    /// A new edit session for the slot; false when the active workspace has no such slot.
    Q_INVOKABLE bool beginEdit(const QString &slotId);
    /// The sheet closed: answers still on their way are dropped.
    Q_INVOKABLE void end();

    Q_INVOKABLE void setKind(const QString &kindName);
    Q_INVOKABLE void setUrlText(const QString &text);
    Q_INVOKABLE void setTitleText(const QString &text);
    /// The host's file panel, then the bookmark decision.
    Q_INVOKABLE void pickFile();
    Q_INVOKABLE void save();

    /// The awaitable forms of pickFile and save, for tests.
    QCoro::Task<> pick();
    QCoro::Task<> store();

Q_SIGNALS:
    void sessionChanged();
    void formChanged();
    /// The sheet should close.
    void finished();

private:
    void setForm(SlotForm form);
    void fail(std::exception_ptr error);
    std::optional<QString> storageFolder() const;

    AppScope &m_scope;
    SlotForm m_form;
    std::optional<Slot> m_original;
    quint64 m_session = 0;
    bool m_picking = false;
};

} // namespace orvanta::app
