/*
 * Keeps the static instance pointer in step with the lifetime of the items: construction claims
 * it, destruction gives it up.
 */
#include "firebaseauthitem.h"

FirebaseAuthItem *FirebaseAuthItem::s_instance = nullptr;

FirebaseAuthItem::FirebaseAuthItem(QQuickItem *parent)
    : UnsupportedPluginItem("Tundo.plugins.firebase", "1.0", parent)
{
    s_instance = this;
}

FirebaseAuthItem::~FirebaseAuthItem()
{
    // With items A and then B, destroying A leaves B registered. Destroying B resets the pointer
    // to null even if A still lives.
    if (s_instance == this)
        s_instance = nullptr;
}
