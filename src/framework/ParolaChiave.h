#pragma once

#include <QLineEdit>
#include <QString>

#include "db/ui/FieldBinder.h"

// Operators' passwords (OPERATORI.PAROLACHIAVE) are kept as a salted PBKDF2-SHA256 digest with its
// salt and iteration count in one text: "pbkdf2-sha256$<iterations>$<salt>$<digest>" (base64).
namespace ParolaChiave {
QString Digest(const QString& Chiara);
bool IsDigest(const QString& Memorizzata);
// A stored value in the digest form is checked by its digest; one of an older archive, not in that
// form, is the clear password itself. An empty stored value matches only an empty password.
bool Verifica(const QString& Chiara, const QString& Memorizzata);
} // namespace ParolaChiave

// The masked password field of an operator: it never shows the stored value, takes typing only while
// the row is edited or inserted and upper-cases what is typed. At the post a typed password goes into
// the field as its digest; with nothing typed the stored value stays, except that a clear value of an
// older archive is replaced by its digest.
class ParolaChiaveBinder : public FieldBinder {
    Q_OBJECT
public:
    ParolaChiaveBinder(QLineEdit* edit, DataSource* source, const QString& fieldName);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;

private:
    void PrimaDelSalvataggio();

    QLineEdit* m_edit;
    QString m_digitata;
};
