// Keeps the game's files so it starts with no network once it has been opened. The cache is named
// after the build (scripts/web fills it in), so a new build is fetched whole and the old one dropped.
'use strict';
const CACHE = 'starvane-@BUILD@';
const FILES = ['./', 'index.html', 'starvane.js', 'starvane.wasm', 'starvane.data', 'manifest.webmanifest', 'icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('starvane-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The files of this build from the cache; anything else (a query, another file) from the network,
// falling back to the cache when offline.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
