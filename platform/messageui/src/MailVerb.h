#pragma once
namespace kg::mail {
// `kgsim mail send|save|cancel|fail` in this program: answers the composer
// on screen. Registered once, with the first composer.
void registerMailVerb();
}  // namespace kg::mail
