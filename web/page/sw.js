// Keeps the game's files so that it starts and plays offline after the first visit. The build
// writes the cache name from the files' contents: a new build replaces the old copy.
'use strict';
const CACHE = 'swarmclimb-@BUILD_ID@';
const FILES = ['./', 'index.html', 'swarmclimb.js', 'swarmclimb.wasm', 'swarmclimb.data',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('swarmclimb-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The stored copy first (options in the query string do not make another page), the network
// for anything else.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
