// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Three presentation documents (Markdown, and the visible text of an HTML page, as the
// application sends them) and sentences a presenter might say
// about each, in other words than the document uses: the speech tests and the speech
// benchmark share them.

#include <QString>
#include <QStringList>

#include <vector>

namespace orvanta::test {

// Supplies fixed presentation texts, each paired with five sentences that paraphrase it. The data
// is built on the first call of speechDocuments() and shared read-only from then on, so its users
// in one process work on the same wording. The paraphrases keep some key terms and change the
// rest: "small accounts" in the billing text becomes "smaller customers" in speech. The first and
// third texts carry Markdown heading marks, while the second has bare lines, as text taken from a
// page does.
struct Document {
    // Points to a string literal, which lives as long as the program, so copies of a Document can
    // share it.
    const char *name;
    QString text;
    // Each entry is one whole sentence, so a caller can speak or match them one at a time. Their
    // order loosely follows the billing text but not the others: in the launch entry, version
    // history comes before selective sync, the reverse of the document.
    QStringList spoken; // about the document, in other words than it uses
};

// Returns a reference to the one shared list, so calls after the first cost nothing and the
// entries keep their addresses. Being inline, the function has a single list even when several
// source files include this header.
inline const std::vector<Document> &speechDocuments()
{
    // Initialised once, even if several threads make the first call together. Entries are filled
    // by position as name, text, spoken, so a new field in Document has to match that order here.
    // Adjacent literals are joined without a separator: a line break exists only where \n is
    // written, and a piece that ends in mid-sentence needs its trailing space, as in "three phased
    // " before "waves".
    static const std::vector<Document> docs = {
        { "billing migration",
            "# Billing platform migration\n"
            "The billing team moves invoicing from the legacy ledger to the Corvalis platform in three phased "
            "waves. Wave one covers subscription invoices for small accounts. Wave two brings usage metering, "
            "proration and refunds. Wave three retires the legacy ledger and its nightly reconciliation batch.\n"
            "## Risks\nDuplicate invoices during the cutover, late usage metering records, and tax rounding "
            "differences between the ledger and Corvalis. Every wave has a rollback plan and a reconciliation "
            "report that finance signs off.\n## Timeline\nWave one starts in March, wave two in May, wave three in "
            "September. Customers receive a notice thirty days before their accounts move.",
            { "Our billing move happens in phased steps rather than all at once.",
                "First we shift subscription invoices for the smaller customers.",
                "Metering and refunds follow in the second wave.",
                "Finance has to sign off the reconciliation report before each step.",
                "The old ledger is switched off at the very end." } },
        { "customer interviews",
            "Customer interviews: what we heard\n"
            "We interviewed forty customers about onboarding. To summarise: setup takes too long, the "
            "permissions dialog confuses administrators, and the mobile dashboard lacks offline mode.\n"
            "Administrators asked for single sign-on, audit logs and bulk user import. Small teams asked for "
            "templates and a shorter trial. Churned customers named pricing tiers and slow support replies.\n"
            "Recommendations\n"
            "Shorten setup with templates.\n"
            "Redesign the permissions dialog.\n"
            "Add offline mode to the mobile dashboard.\n"
            "Offer single sign-on in the business tier.",
            { "Let me summarise what the customers told us about onboarding.",
                "Administrators found the permissions dialog confusing.",
                "Many asked for single sign-on and audit logs.", "The mobile dashboard should work offline.",
                "Templates would make setup much shorter." } },
        { "product launch",
            "# Launch plan for Nimbra Sync\nNimbra Sync keeps shared folders in step across laptops and phones. "
            "The beta ran for six weeks with two hundred design studios. Conflict resolution, selective sync and "
            "version history were the most used features. Launch day is the fourteenth of October with a "
            "webinar, a press briefing and partner announcements. Pricing: a free personal plan, a team plan per "
            "seat, and an enterprise plan with encryption keys held by the customer.",
            { "Nimbra Sync leaves beta in the middle of October.",
                "Design studios tested it for about six weeks.",
                "People relied most on version history and selective sync.",
                "We will announce it with a webinar and a press briefing.",
                "Enterprise customers can hold their own encryption keys." } },
    };
    return docs;
}

} // namespace orvanta::test
