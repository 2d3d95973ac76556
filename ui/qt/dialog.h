// A dialog built from a template. As with the Windows dialog classes, the
// object exists before its controls: Create (modeless) or DoModal builds
// them and then runs OnInitDialog.
#pragma once

#include <QDialog>

#include <vector>

#include "ui/qt/dialog_result.h"
#include "ui/dialog_template.h"
#include "ui/qt/dialog_units.h"

namespace ui {

class Dialog : public QDialog {
    Q_OBJECT
public:
    // A child template makes a borderless child of `parent`, hidden until
    // shown; a popup template makes a window owned by `parent`.
    Dialog(const DialogTemplate& dialogTemplate, QWidget* parent);
    ~Dialog() override;

    // Builds the controls and runs OnInitDialog; false when they exist already.
    bool Create();
    // Builds the controls, runs the modal loop and destroys the controls
    // again; IDOK, IDCANCEL or what EndDialog was given.
    int DoModal();
    bool IsCreated() const { return m_created; }

    const DialogTemplate& Template() const { return m_template; }
    const DialogUnits& Units() const { return m_units; }

    // The control with this identifier, or null.
    QWidget* Control(int id) const;
    template <class T>
    T* Item(int id) const
    {
        return qobject_cast<T*>(Control(id));
    }
    // The template's controls, in template order.
    const std::vector<QWidget*>& Controls() const { return m_controls; }

    void EndDialog(int result) { done(result); }

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    virtual bool OnInitDialog() { return true; }
    // Button 1, Enter on the default button.
    virtual void OnOK() { EndDialog(IDOK); }
    // Button 2, Escape, the close box.
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The modal loop has ended; the controls still exist.
    virtual void OnDestroy() {}

    void keyPressEvent(QKeyEvent* event) override;

private:
    void DestroyControls();

    const DialogTemplate& m_template;
    DialogUnits m_units;
    std::vector<QWidget*> m_controls;
    bool m_created = false;
};

} // namespace ui
